/*
 * Keeps upload state in one folder. Each upload's received bytes live in <token>.part, whose size
 * is its progress, and finished uploads are listed in finished.json. open() either adopts a given
 * folder, restoring progress from the part files and that list, or makes a private temporary
 * folder that the destructor deletes and that never gets a list. Beside progress it holds the
 * scripted conditions the upload endpoints read, plus POST timings, all behind one mutex. lockOf
 * hands out per-token mutexes for serialising chunks.
 */
#include "tools/devservice/uploadstore.h"

#include "tools/devservice/jsonfiles.h"

#include <algorithm>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <vector>

namespace devservice {

namespace {

// Unlinks the entries directly inside the folder, then removes the folder itself.
void removeFolder(const std::string& folder) {
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                ::unlink((folder + "/" + name).c_str());
        }
        ::closedir(dir);
    }
    ::rmdir(folder.c_str());
}

constexpr char kPartSuffix[] = ".part";
constexpr char kFinishedFile[] = "/finished.json";

bool endsWith(const std::string& text, const std::string& tail) {
    // Strictly longer, so a bare ".part" with no token before it is skipped.
    return text.size() > tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace

UploadStore::~UploadStore() {
    std::lock_guard<std::mutex> lock(mutex_);
    // A folder passed to open() is kept for the next run; only the temporary one is removed.
    if (ownsFolder_)
        removeFolder(folder_);
}

bool UploadStore::open(const std::string& folder, std::string* error) {
    auto fail = [error](const std::string& message) {
        if (error)
            *error = message + ": " + std::strerror(errno);
        return false;
    };
    std::lock_guard<std::mutex> lock(mutex_);
    // An existing folder is adopted (EEXIST is accepted) and its earlier uploads are read back.
    if (!folder.empty()) {
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
            return fail("cannot make " + folder);
        folder_ = folder;
        return readKept(error);
    }
    // mkdtemp replaces the six X's in place, so it needs a writable, NUL-terminated buffer, hence
    // the vector.
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/brisko-uploads.XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!::mkdtemp(name.data())) // mode 0700
        return fail("cannot make a folder for uploads in " + pattern);
    folder_ = name.data();
    ownsFolder_ = true;
    return true;
}

std::string UploadStore::folder() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return folder_;
}

void UploadStore::setLinkReply(LinkReply reply) {
    std::lock_guard<std::mutex> lock(mutex_);
    linkReply_ = reply;
}

UploadStore::LinkReply UploadStore::linkReply() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return linkReply_;
}

void UploadStore::setBandwidthCap(std::uint64_t bytesPerSecond) {
    std::lock_guard<std::mutex> lock(mutex_);
    cap_ = bytesPerSecond;
}

std::uint64_t UploadStore::bandwidthCap() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return cap_;
}

void UploadStore::setSharedBandwidth(std::uint64_t bytesPerSecond) {
    std::lock_guard<std::mutex> lock(mutex_);
    sharedLine_ = bytesPerSecond;
}

bool UploadStore::sharesLine() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return sharedLine_ > 0;
}

std::chrono::steady_clock::time_point UploadStore::bookSharedLine(std::uint64_t bytes) {
    const auto now = std::chrono::steady_clock::now();
    std::lock_guard<std::mutex> lock(mutex_);
    // Without a shared line the caller gets now and so does not pause.
    if (sharedLine_ == 0)
        return now;
    // An idle line saves nothing up.
    lineFree_ = std::max(lineFree_, now) + std::chrono::microseconds(bytes * 1000000 / sharedLine_);
    return lineFree_;
}

void UploadStore::cutNextChunkAfter(std::uint64_t bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    cuts_.push_back(bytes);
}

// Cuts apply first in, first out, one per chunk.
std::optional<std::uint64_t> UploadStore::takeCut() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (cuts_.empty())
        return std::nullopt;
    const std::uint64_t bytes = cuts_.front();
    cuts_.pop_front();
    return bytes;
}

void UploadStore::invalidate(const std::string& token) {
    std::lock_guard<std::mutex> lock(mutex_);
    invalid_.insert(token);
}

bool UploadStore::isInvalid(const std::string& token) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return invalid_.count(token) > 0;
}

void UploadStore::setChunksPerLocation(int chunks) {
    std::lock_guard<std::mutex> lock(mutex_);
    chunksPerLocation_ = chunks;
}

void UploadStore::countChunk(const std::string& token) {
    std::lock_guard<std::mutex> lock(mutex_);
    // With a limit of 2, the second counted chunk of a token invalidates it. A limit of 0 or less
    // counts nothing.
    if (chunksPerLocation_ > 0 && ++chunkCounts_[token] >= chunksPerLocation_)
        invalid_.insert(token);
}

UploadStore::Progress UploadStore::progress(const std::string& token) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = progress_.find(token);
    // An unknown token reads as a default Progress.
    return it == progress_.end() ? Progress() : it->second;
}

void UploadStore::notePost(const std::string& token, PostTimes times) {
    std::lock_guard<std::mutex> lock(mutex_);
    posts_[token].push_back(times);
}

std::vector<UploadStore::PostTimes> UploadStore::posts(const std::string& token) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = posts_.find(token);
    return it == posts_.end() ? std::vector<PostTimes>() : it->second;
}

std::string UploadStore::partPath(const std::string& token) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return folder_ + "/" + token + kPartSuffix;
}

std::string UploadStore::finishedPath(const std::string& linkcode) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return folder_ + "/" + linkcode + ".bin";
}

std::shared_ptr<std::mutex> UploadStore::lockOf(const std::string& token) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Made once per token and handed out shared, so the caller's mutex stays valid while held
    // outside the store's lock.
    auto& slot = locks_[token];
    if (!slot)
        slot = std::make_shared<std::mutex>();
    return slot;
}

void UploadStore::setReceived(const std::string& token, std::uint64_t received) {
    std::lock_guard<std::mutex> lock(mutex_);
    progress_[token].received = received;
}

void UploadStore::setComplete(const std::string& token, const std::string& linkcode,
                              const std::string& link) {
    std::lock_guard<std::mutex> lock(mutex_);
    Progress& progress = progress_[token];
    progress.complete = true;
    progress.linkcode = linkcode;
    progress.link = link;
    // The whole list is rewritten at each completion, still under the store's lock.
    saveFinished();
}

// Under the lock, from open().
bool UploadStore::readKept(std::string* error) {
    if (DIR* dir = ::opendir(folder_.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            struct stat info {};
            // A part file's size becomes its upload's received count, so a restart resumes where
            // the stored bytes end.
            if (endsWith(name, kPartSuffix) && ::stat((folder_ + "/" + name).c_str(), &info) == 0)
                progress_[name.substr(0, name.size() - std::strlen(kPartSuffix))].received =
                    static_cast<std::uint64_t>(info.st_size);
        }
        ::closedir(dir);
    }
    const std::string path = folder_ + kFinishedFile;
    Json::Value root;
    if (!readJsonFileIfThere(path, root, error))
        return false;
    try {
        const Json::Value& finished = root["finished"];
        // A finished entry overrides any part-file value with its final size, link code and link.
        for (const std::string& token : finished.getMemberNames()) {
            Progress& progress = progress_[token];
            progress.complete = true;
            progress.received = finished[token]["size"].asUInt64();
            progress.linkcode = finished[token]["linkcode"].asString();
            progress.link = finished[token]["link"].asString();
        }
    } catch (const Json::Exception& e) {
        if (error)
            *error = path + ": " + e.what();
        return false;
    }
    return true;
}

// Under the lock. Only a kept folder outlives the store.
void UploadStore::saveFinished() const {
    // Nothing is saved for the temporary folder, which is deleted anyway, or before open() has set
    // a folder.
    if (ownsFolder_ || folder_.empty())
        return;
    Json::Value root;
    Json::Value& finished = root["finished"] = Json::Value(Json::objectValue);
    for (const auto& [token, progress] : progress_) {
        if (!progress.complete)
            continue;
        Json::Value& entry = finished[token];
        entry["size"] = static_cast<Json::UInt64>(progress.received);
        entry["linkcode"] = progress.linkcode;
        entry["link"] = progress.link;
    }
    std::string error;
    // Written whole through writeFileAtomically. A failure is only logged, and the upload stays
    // complete in memory.
    if (!writeFileAtomically(folder_ + kFinishedFile,
                             Json::writeString(Json::StreamWriterBuilder(), root) + "\n", &error))
        std::cerr << "devservice: cannot save finished uploads: " << error << '\n';
}

} // namespace devservice
