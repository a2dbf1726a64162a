#pragma once
// The account every fresh stand-in knows, so the demo, README and tests log in alike.
#include "tools/devservice/account.h"
#include "tools/devservice/filestore.h"

namespace devservice::demo {

inline constexpr char kEmail[] = "demo@brisko.local";
inline constexpr char kPhone[] = "0900000000";
inline constexpr char kPassword[] = "demo1234";

Account account();

// The demo account's files: the default folders "Music" and "Photos", Vietnamese names,
// sizes from 0 bytes to a few MB, a file with a password (kFilePassword) and a secure
// one. Paths of a few of them, for the README and tests:
inline constexpr char kBigFile[] = "/Phim hay/Mắt biếc (2019) - trailer.mp4"; // 5 MiB
inline constexpr char kPasswordFile[] = "/Tài liệu/Hợp đồng thuê nhà.pdf";
inline constexpr char kSecureFile[] = "/Tài liệu/Bảng lương 2024.xlsx";
inline constexpr char kFilePassword[] = "1234";
// Link codes of a few of them; every seeded entry has a fixed code starting with "DEMO".
inline constexpr char kBigFileCode[] = "DEMOMP4MATBI";
inline constexpr char kMusicCode[] = "DEMOMP3DIEMX";
inline constexpr char kPhotoCode[] = "DEMOJPGHALON";
void seedFiles(FileStore& files, const std::string& accountId);

// The films of the stand-in's film feed (MediaSite::addDemoFeed). Each is a file of this
// account in "/Phim hay" for 720p and one for 1080p, named "<title>.720p.mkv" and
// "<title>.1080p.mkv"; one has a Vietnamese subtitle in "/Phim hay/Phụ đề",
// "<title>.vi.srt". The feed names these link codes, so every link it names downloads.
struct Film {
    const char* title;
    const char* code720p;
    const char* code1080p;
    const char* subtitleCode; // "" for none
};
inline constexpr Film kFilms[] = {
    {"Demo Film (2016)", "DEMOMKVFILM7", "DEMOMKVFILM1", "DEMOSRTFILM0"},
    {"Phim hay Việt Nam", "DEMOMKVPHIM7", "DEMOMKVPHIM1", ""},
    {"Hoạt hình vui nhộn", "DEMOMKVHOAT7", "DEMOMKVHOAT1", ""},
};

} // namespace devservice::demo
