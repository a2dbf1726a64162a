/*
 * Builds the demo account and its fixed file tree. account() fills the credentials from the
 * header's constants and sets a profile in which most values are strings and a few are numbers.
 * seedFiles() lists folders with their link codes and files with sizes, codes, passwords and
 * secure flags, and adds two or three entries for each film. It then hands them all to the file
 * store in a single fill() call, adding folders before files so that each file's parent resolves.
 */
#include "tools/devservice/demoaccount.h"

#include <string>
#include <utility>
#include <vector>

namespace devservice::demo {

Account account() {
    Account demo;
    demo.email = kEmail;
    demo.phone = kPhone;
    demo.password = kPassword;
    // A reference, so every write below lands in demo.profile.
    Json::Value& p = demo.profile;
    // Strings for most members, numbers for a few: the client must read both.
    p["level"] = "5";
    p["name"] = "Người dùng thử";
    p["joindate"] = "1420070400";   // 2015-01-01
    p["expire_vip"] = "1924905600"; // 2031-01-01
    p["totalpoints"] = "1250";
    p["traffic"] = "107374182400";     // 100 GiB
    p["traffic_used"] = "16106127360"; // 15 GiB
    p["webspace"] = "536870912000";    // 500 GiB
    p["webspace_used"] = "85899345920";
    p["webspace_secure"] = "107374182400";
    p["webspace_secure_used"] = "10737418240";
    p["amount"] = 150000;
    p["dl_time_avail"] = 3600;
    p["account_type"] = "VIP";
    return demo;
}

namespace {

// One file to seed; password defaults to empty and secure to false, so most initializers give only
// the folder, name, size and code.
struct SeedFile {
    const char* folder;
    std::string name;
    std::uint64_t size;
    const char* code;
    const char* password = "";
    bool secure = false;
};

} // namespace

void seedFiles(FileStore& files, const std::string& accountId) {
    // Fixed times, seeds and link codes, so every fresh demo account holds the same bytes
    // under the same share links.
    std::int64_t created = 1704067200; // 2024-01-01
    // Parents come before their children ("Phim hay" before "Phim hay/Phụ đề"), because each
    // folder's parent is looked up as it is added.
    const std::pair<const char*, const char*> folders[] = {
        {"Music", "DEMOFMUSIC00"},    {"Photos", "DEMOFPHOTOS0"},
        {"Phim hay", "DEMOFPHIMHAY"}, {"Phim hay/Phụ đề", "DEMOFPHUDE00"},
        {"Tài liệu", "DEMOFTAILIEU"},
    };
    // Seeds are numbered 1, 2, … in this order, with the films after these entries, so inserting
    // an entry here shifts the seed, and so the bytes, of every entry after it.
    std::vector<SeedFile> seeds = {
        {"/Music", "Trịnh Công Sơn - Diễm xưa.mp3", 3481234, kMusicCode},
        {"/Photos", "Vịnh Hạ Long.jpg", 358912, kPhotoCode},
        {"/Photos", "Sa Pa mùa đông.png", 204800, "DEMOPNGSAPA0"},
        {"/Phim hay", "Mắt biếc (2019) - trailer.mp4", 5 * 1024 * 1024, kBigFileCode},
        {"/Phim hay/Phụ đề", "Mắt biếc.vi.srt", 12345, "DEMOSRTMATBI"},
        {"/Tài liệu", "Hợp đồng thuê nhà.pdf", 183200, "DEMOPDFHOPDO", kFilePassword},
        {"/Tài liệu", "Bảng lương 2024.xlsx", 48128, "DEMOXLSXBANG", "", true},
        {"/", "ghi chú.txt", 1000, "DEMOTXTGHICH"},
        {"/", "trống.bin", 0, "DEMOBINTRONG"},
    };
    // The feed's films: small, so that the README's tour downloads one in a moment.
    for (const Film& film : kFilms) {
        const std::string title = film.title;
        // Each film adds a 2 MiB 720p file and a 4 MiB 1080p file, plus a 2 KiB subtitle when its
        // code is not empty; the three films in the header give 7 entries.
        seeds.push_back({"/Phim hay", title + ".720p.mkv", 2 * 1024 * 1024, film.code720p});
        seeds.push_back({"/Phim hay", title + ".1080p.mkv", 4 * 1024 * 1024, film.code1080p});
        if (*film.subtitleCode)
            seeds.push_back({"/Phim hay/Phụ đề", title + ".vi.srt", 2048, film.subtitleCode});
    }
    files.fill(accountId, [&](FileTree& tree) {
        for (const auto& [path, code] : folders) {
            // A path without '/' is a top-level folder under "/"; "Phim hay/Phụ đề" splits at its
            // last slash into the parent "Phim hay" and the name "Phụ đề".
            const std::string text = path;
            const auto slash = text.rfind('/');
            FileEntry entry;
            entry.folder = true;
            entry.linkcode = code;
            entry.name = slash == std::string::npos ? text : text.substr(slash + 1);
            // folderAt is dereferenced unchecked, which relies on the parent having been added
            // earlier in this loop.
            entry.parent = *tree.folderAt(slash == std::string::npos ? "/" : text.substr(0, slash));
            // created grows by 3600 before each use, so every entry, folders first and then files,
            // is one hour after the one before, with modified equal to created.
            entry.created = entry.modified = created += 3600;
            tree.add(entry);
        }
        std::uint64_t seed = 1;
        for (const SeedFile& file : seeds) {
            FileEntry entry;
            entry.name = file.name;
            entry.linkcode = file.code;
            entry.parent = *tree.folderAt(file.folder);
            entry.size = file.size;
            entry.seed = seed++;
            entry.password = file.password;
            entry.secure = file.secure;
            entry.created = entry.modified = created += 3600;
            tree.add(entry);
        }
    });
}

} // namespace devservice::demo
