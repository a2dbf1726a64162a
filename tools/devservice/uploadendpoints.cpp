/*
 * Implements resumable chunked uploads under /up/<token>. A GET answers how many bytes the upload
 * holds; a POST carries one chunk named by its Content-Range. takeChunk checks the session and the
 * range, then, under the token's own mutex, has receive write the body at its offset. receive
 * records progress in the UploadStore and honours scripted cuts, the per-connection cap and the
 * shared line. Once the last byte is in, finish renames the part file, adds the file to the
 * account's tree, raises the quota used and answers with a share link.
 */
#include "tools/devservice/uploadendpoints.h"

#include "tools/devservice/replies.h"
#include "tools/devservice/service.h"
#include "tools/devservice/urltext.h"

#include <fcntl.h>
#include <unistd.h>

#include <ctime>
#include <vector>

namespace devservice {

namespace {

constexpr char kPrefix[] = "/up/";
constexpr std::size_t kPiece = 256 * 1024;
// What a shared line carries of one connection before the next one's turn.
constexpr std::size_t kLinePiece = 8 * 1024;

using Clock = std::chrono::steady_clock;

// Errors are JSON bodies, with status 200 unless one is passed, so mostly the "error" field tells
// them apart from successes.
Response errorReply(const std::string& reason, int status = 200) {
    Json::Value body;
    body["error"] = reason;
    Response response = jsonReply(body);
    response.status = status;
    return response;
}

Response offsetReply(std::uint64_t offset) {
    Json::Value body;
    body["offset"] = static_cast<Json::UInt64>(offset);
    return jsonReply(body);
}

Response linkReply(const std::string& link) {
    Json::Value body;
    body["url"] = link;
    return jsonReply(body);
}

// The answer for a client that went away or a scripted cut: the connection is dropped instead of
// answered.
Response dropped() {
    Response response;
    response.dropConnection = true;
    return response;
}

struct ContentRange {
    std::uint64_t first = 0;
    std::uint64_t end = 0; // one past the last byte: first when the range is empty
    std::uint64_t size = 0;
};

// "bytes F-L/S". An empty range is written with L one below F ("S-(S-1)/S", and
// "0--1/0" for an empty file).
std::optional<ContentRange> readContentRange(const std::optional<std::string>& header) {
    if (!header || header->rfind("bytes ", 0) != 0)
        return std::nullopt;
    const std::string spec = header->substr(6);
    const auto dash = spec.find('-');
    const auto slash = spec.find('/');
    if (dash == std::string::npos || slash == std::string::npos || slash < dash)
        return std::nullopt;
    const auto first = plainDecimal(spec.substr(0, dash));
    const std::string lastText = spec.substr(dash + 1, slash - dash - 1);
    const auto size = plainDecimal(spec.substr(slash + 1));
    if (!first || !size)
        return std::nullopt;
    // An empty range has L written as "-1" or one below F. For example, "bytes 1000-999/1000"
    // gives first = end = 1000.
    if (lastText == "-1" ||
        (!lastText.empty() && plainDecimal(lastText) && *plainDecimal(lastText) + 1 == *first))
        return ContentRange{*first, *first, *size};
    // "bytes 0-99/1000" gives first 0, end 100. "bytes 5-3/10" is refused because it ends before
    // it starts, and a last byte at or past the size is refused too.
    const auto last = plainDecimal(lastText);
    if (!last || *last < *first || *last >= *size)
        return std::nullopt;
    return ContentRange{*first, *last + 1, *size};
}

std::string tokenOf(const Request& request) {
    return request.path().substr(sizeof kPrefix - 1);
}

bool isUsable(Service& service, const std::string& token) {
    return service.uploads().find(token) && !service.uploadStore().isInvalid(token);
}

Response offsetQuery(Service& service, const Request& request) {
    const std::string token = tokenOf(request);
    if (!isUsable(service, token))
        return errorReply("INVALID_UPLOAD_SESSION");
    return offsetReply(service.uploadStore().progress(token).received);
}

// "name (n).ext" for the first n that is free in the folder.
std::string freeName(const FileTree& tree, const std::string& folder, const std::string& name) {
    if (!tree.childNamed(folder, name))
        return name;
    // The last dot splits stem from extension, and a leading dot does not count. "a.tar.gz" tries
    // "a.tar (1).gz", and ".hidden" tries ".hidden (1)".
    const auto dot = name.rfind('.');
    const bool hasExtension = dot != std::string::npos && dot > 0;
    const std::string stem = hasExtension ? name.substr(0, dot) : name;
    const std::string extension = hasExtension ? name.substr(dot) : std::string();
    for (int n = 1;; ++n) {
        const std::string candidate = stem + " (" + std::to_string(n) + ")" + extension;
        if (!tree.childNamed(folder, candidate))
            return candidate;
    }
}

// Adds a number kept as text (or as a JSON number) to itself; other values stay.
void addToUsed(Json::Value& value, std::uint64_t bytes) {
    // A count kept as text stays text, so "1000" plus 500 becomes "1500".
    if (value.isUInt64())
        value = static_cast<Json::UInt64>(value.asUInt64() + bytes);
    else if (value.isString() && plainDecimal(value.asString()))
        value = std::to_string(*plainDecimal(value.asString()) + bytes);
}

// The whole file is there: it moves out of the part file and joins the target folder
// (the top level when that folder has gone meanwhile). Empty on failure.
std::string finish(Service& service, const std::string& token, const UploadSlot& slot) {
    UploadStore& store = service.uploadStore();
    const std::string content = store.finishedPath(token);
    const int fd = ::open(store.partPath(token).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return std::string();
    ::close(fd); // an empty file has no part file yet
    if (::rename(store.partPath(token).c_str(), content.c_str()) != 0)
        return std::string();

    std::string linkcode;
    service.files().edit(slot.accountId, [&](FileTree& tree) {
        FileEntry entry;
        entry.parent = tree.find(slot.folder) ? slot.folder : std::string();
        entry.name = freeName(tree, entry.parent, slot.name);
        entry.size = slot.size;
        entry.contentFile = content;
        entry.secure = slot.secured != 0;
        entry.created = entry.modified = static_cast<std::int64_t>(std::time(nullptr));
        linkcode = tree.add(std::move(entry)).linkcode;
        return true;
    });
    // The secured flag chooses which counter grows by the file's size: webspace_secure_used or
    // webspace_used.
    service.accounts().update(slot.accountId, [&](Account& account) {
        addToUsed(account.profile[slot.secured ? "webspace_secure_used" : "webspace_used"],
                  slot.size);
    });
    const std::string link =
        shareLink("localhost:" + std::to_string(service.port()), false, linkcode);
    // Recorded only after the file has joined the tree, so a repeated final chunk then answers
    // with the same link instead of adding the file again.
    store.setComplete(token, linkcode, link);
    return link;
}

// Writes the body to the part file at `first`, as it arrives, keeping what arrived when
// the client goes or a scripted cut strikes. False when the connection is to be dropped.
bool receive(Service& service, const Request& request, const std::string& token,
             std::uint64_t first, bool& stored) {
    UploadStore& store = service.uploadStore();
    const std::uint64_t length = request.bodyReader ? request.bodyLength : request.body.size();
    // Only a non-empty body takes a scripted cut, so empty chunks leave the queue for the next
    // real one. With a cut of 1000 on a 4000-byte chunk, only 1000 bytes are read.
    const auto cut = length > 0 ? store.takeCut() : std::nullopt;
    const std::uint64_t wanted = cut ? std::min(*cut, length) : length;
    const std::uint64_t cap = store.bandwidthCap();

    stored = true;
    // Opened without O_TRUNC, so bytes already stored stay and pwrite places this chunk at its own
    // offset. If the file cannot be opened, the answer becomes STORAGE_FAILED, not a drop.
    const int fd = ::open(store.partPath(token).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        stored = false;
        return true;
    }
    std::vector<char> buffer(kPiece);
    const Clock::time_point start = Clock::now();
    std::uint64_t got = 0;
    bool alive = true;
    while (got < wanted && alive) {
        std::size_t ask = static_cast<std::size_t>(std::min<std::uint64_t>(kPiece, wanted - got));
        // A cap of 1,000,000 B/s reads 20000-byte pieces, about 50 a second. Below 204800 B/s, the
        // 4096-byte floor applies.
        if (cap > 0) // small pieces keep a capped stream smooth
            ask = std::min<std::size_t>(ask, std::max<std::uint64_t>(cap / 50, 4096));
        if (store.sharesLine())
            ask = std::min<std::size_t>(ask, kLinePiece);
        long n = 0;
        if (request.bodyReader) {
            n = request.bodyReader(buffer.data(), ask);
        } else {
            n = static_cast<long>(ask);
            request.body.copy(buffer.data(), ask, static_cast<std::size_t>(got));
        }
        if (n <= 0) {
            alive = false;
            break;
        }
        if (::pwrite(fd, buffer.data(), static_cast<std::size_t>(n),
                     static_cast<off_t>(first + got)) != n) {
            stored = false;
            break;
        }
        // A shared line passes the pieces of all connections one after another.
        const auto lineDue = store.bookSharedLine(static_cast<std::uint64_t>(n));
        // The wait is rounded up by 999 µs before the cast truncates it to milliseconds, so a
        // sleep never ends before its due time. A false pause ends the loop, but only after this
        // piece is counted.
        const auto lineNow = Clock::now();
        if (lineDue > lineNow &&
            !service.pause(std::chrono::duration_cast<std::chrono::milliseconds>(
                lineDue - lineNow + std::chrono::microseconds(999))))
            alive = false;
        got += static_cast<std::uint64_t>(n);
        // Progress grows piece by piece, so after a cut or a departed client, received ends at the
        // last byte written and the client can resume there.
        store.setReceived(token, first + got);
        if (cap > 0) {
            // The due time of the bytes so far, counted from the chunk's start. At 1,000,000 B/s,
            // 20000 bytes are due 20 ms in.
            const auto due = start + std::chrono::microseconds(got * 1000000 / cap);
            const auto now = Clock::now();
            if (due > now && !service.pause(std::chrono::duration_cast<std::chrono::milliseconds>(
                                 due - now + std::chrono::microseconds(999))))
                alive = false;
        }
    }
    ::close(fd);
    // A cut drops the connection even though the bytes up to it were kept.
    return alive && !cut;
}

Response takeChunk(Service& service, const Request& request) {
    const std::string token = tokenOf(request);
    const auto slot = service.uploads().find(token);
    if (!slot || service.uploadStore().isInvalid(token))
        return errorReply("INVALID_UPLOAD_SESSION");
    const auto range = readContentRange(request.header("Content-Range"));
    const std::uint64_t length = request.bodyReader ? request.bodyLength : request.body.size();
    // The range must cover exactly the body: "bytes 0-99/1000" needs 100 body bytes, otherwise the
    // answer is 400.
    if (!range || range->end - range->first != length)
        return errorReply("BAD_CONTENT_RANGE", 400);
    if (range->size != slot->size)
        return errorReply("FILE_SIZE_MISS_MATCH");

    UploadStore& store = service.uploadStore();
    // The token's own mutex serialises the chunks of one upload, so two POSTs cannot both pass the
    // offset check and write at the same place. The progress is read only once the mutex is held.
    const auto locationLock = store.lockOf(token);
    std::lock_guard<std::mutex> lock(*locationLock);
    const UploadStore::Progress held = store.progress(token);
    if (held.complete)
        return linkReply(held.link);
    // A chunk at any other offset is refused, with the offset held, from which the client resumes.
    if (range->first != held.received) {
        Json::Value body;
        body["error"] = "OFFSET_MISS_MATCH";
        body["offset"] = static_cast<Json::UInt64>(held.received);
        return jsonReply(body);
    }
    bool stored = true;
    if (!receive(service, request, token, range->first, stored))
        return dropped();
    if (!stored)
        return errorReply("STORAGE_FAILED", 500);
    const std::uint64_t received = store.progress(token).received;
    // Only unfinished uploads count chunks, and counting may invalidate the token once the store's
    // chunk limit is reached.
    if (received < slot->size) {
        store.countChunk(token);
        return offsetReply(received);
    }
    const std::string link = finish(service, token, *slot);
    if (link.empty())
        return errorReply("STORAGE_FAILED", 500);
    // In FinalRequest mode, a non-empty last chunk answers only its offset. The link comes with a
    // later POST, which finds the upload complete.
    if (length > 0 && store.linkReply() == UploadStore::LinkReply::FinalRequest)
        return offsetReply(received);
    return linkReply(link);
}

} // namespace

void addUploadEndpoints(Service& service) {
    Service* s = &service;
    service.routePrefix("GET", kPrefix, [s](const Request& r) { return offsetQuery(*s, r); });
    service.routeStreamed("POST", kPrefix, [s](const Request& r) {
        // Arrival and answer times are noted for every POST, errors and drops included, after
        // takeChunk returns.
        const Clock::time_point arrived = Clock::now();
        Response response = takeChunk(*s, r);
        s->uploadStore().notePost(tokenOf(r), {arrived, Clock::now()});
        return response;
    });
}

bool setStorageQuota(Service& service, const std::string& login, const StorageQuota& quota) {
    const auto account = service.accounts().findByLogin(login);
    if (!account)
        return false;
    // All four profile fields are overwritten. Returns false when the login is unknown or the
    // update reports failure.
    return service.accounts().update(account->id, [&](Account& changed) {
        changed.profile["webspace"] = quota.webspace;
        changed.profile["webspace_used"] = quota.webspaceUsed;
        changed.profile["webspace_secure"] = quota.secure;
        changed.profile["webspace_secure_used"] = quota.secureUsed;
    });
}

} // namespace devservice
