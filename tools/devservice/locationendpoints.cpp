/*
 * Answers GET and HEAD requests under /dl/ with the file or zip archive a download token names, or
 * a 403 page when the token is refused. serveDownload builds the reply in order: one queued fault,
 * headers and optional ETag, a single byte range, a producer reading the content in pieces, the
 * bandwidth throttle, the periodic cut, and last the fault's reshaping.
 */
#include "tools/devservice/locationendpoints.h"

#include "tools/devservice/contentreader.h"
#include "tools/devservice/replies.h"
#include "tools/devservice/service.h"
#include "tools/devservice/urltext.h"
#include "tools/devservice/zipstream.h"

namespace devservice {

namespace {

constexpr char kDownloadPrefix[] = "/dl/";
constexpr std::size_t kPiece = 64 * 1024;

struct ByteRange {
    std::uint64_t first = 0;
    std::uint64_t last = 0; // included
};

enum class RangeKind { Whole, Part, Unsatisfiable };

// One "bytes=first-[last]" or "bytes=-suffix" range; anything else (several ranges,
// other units, nonsense) is ignored and the whole body sent, as HTTP allows.
RangeKind readRange(const std::optional<std::string>& header, std::uint64_t length,
                    ByteRange& range) {
    // A header without the "bytes=" unit or naming several ranges falls back to the whole body.
    if (!header || header->rfind("bytes=", 0) != 0 || header->find(',') != std::string::npos)
        return RangeKind::Whole;
    const std::string wanted = header->substr(6);
    const auto dash = wanted.find('-');
    if (dash == std::string::npos)
        return RangeKind::Whole;
    const auto first = plainDecimal(wanted.substr(0, dash));
    const auto last = plainDecimal(wanted.substr(dash + 1));
    // Suffix form: "bytes=-300" of a 1000-byte body gives 700-999, and a suffix longer than the
    // body is clamped to 0-999.
    if (!first && last) { // the last `last` bytes
        if (*last == 0 || length == 0)
            return RangeKind::Unsatisfiable;
        range = {length - std::min(*last, length), length - 1};
        return RangeKind::Part;
    }
    // Reversed bounds such as "bytes=500-100", or text after the dash that is not a number, mean
    // the whole body; a start at or past the end is unsatisfiable.
    if (!first || (last && *last < *first) || (!last && dash + 1 != wanted.size()))
        return RangeKind::Whole;
    if (*first >= length)
        return RangeKind::Unsatisfiable;
    // An open end, "bytes=500-", runs to the last byte, and an end past the body is clamped:
    // "bytes=900-5000" of 1000 bytes gives 900-999.
    range = {*first, last ? std::min(*last, length - 1) : length - 1};
    return RangeKind::Part;
}

// Bytes outside printable ASCII, quotes and backslashes become '_', so the two UTF-8 bytes of
// "é.bin" give "__.bin"; the full name travels percent-encoded in filename*.
std::string contentDisposition(const std::string& name) {
    std::string plain;
    for (unsigned char c : name)
        plain += c < 0x80 && c >= 0x20 && c != '"' && c != '\\' ? static_cast<char>(c) : '_';
    return "attachment; filename=\"" + plain + "\"; filename*=UTF-8''" + percentEncode(name);
}

Response forbidden() {
    Response response;
    response.status = 403;
    response.setHeader("Content-Type", "text/html; charset=utf-8");
    response.body =
        "<html><head><title>403 Forbidden</title></head>"
        "<body><h1>Forbidden</h1><p>This download link has expired.</p></body></html>\n";
    return response;
}

// Captures seed and content file by value, so the producer outlives the DownloadItem; 150 KiB goes
// out as 64, 64 and 22 KiB pieces, stopping at the first failed read or refused write.
std::function<void(const BodySink&)> fileProducer(const DownloadItem& file, std::uint64_t first,
                                                  std::uint64_t count) {
    return [seed = file.seed, contentFile = file.contentFile, first, count](const BodySink& sink) {
        ContentReader content(seed, contentFile);
        std::string piece(kPiece, '\0');
        for (std::uint64_t at = 0; at < count; at += piece.size()) {
            const auto size =
                static_cast<std::size_t>(std::min<std::uint64_t>(piece.size(), count - at));
            if (!content.read(first + at, piece.data(), size) || !sink(piece.data(), size))
                return;
        }
    };
}

Response serveDownload(Service& service, const Request& request) {
    const auto source = service.downloads().use(request.path().substr(sizeof kDownloadPrefix - 1));
    if (!source)
        return forbidden();
    // Taken only after the token is accepted, so a refused link leaves the queued faults for the
    // next download.
    const auto fault = service.locationFaults().take();
    std::optional<ZipStream> zip;
    if (source->zip)
        zip = ZipStream::make(source->items);
    const std::uint64_t length = zip ? zip->length() : source->items.front().size;

    Response response;
    response.setHeader("Content-Type", zip ? "application/zip" : "application/octet-stream");
    response.setHeader("Content-Disposition", contentDisposition(source->fileName));
    response.setHeader("Accept-Ranges", "bytes");
    const std::string version =
        service.locationFaults().versionOf(source->fileName + '/' + std::to_string(length));
    if (!version.empty())
        response.setHeader("ETag", version);
    ByteRange range{0, length - 1};
    // An IgnoreRange fault hides the Range header, so the whole body goes out with status 200.
    const bool rangeIgnored = fault && fault->ignoresRange();
    switch (readRange(rangeIgnored ? std::nullopt : request.header("Range"), length, range)) {
    case RangeKind::Unsatisfiable:
        response.status = 416;
        response.setHeader("Content-Range", "bytes */" + std::to_string(length));
        // A 416 has no producer, so only Status and Redirect faults change it, and neither uses
        // the empty pause.
        return fault ? LocationFaults::apply(*fault, std::move(response), {}) : response;
    case RangeKind::Part:
        response.status = 206;
        response.setHeader("Content-Range", "bytes " + std::to_string(range.first) + "-" +
                                                std::to_string(range.last) + "/" +
                                                std::to_string(length));
        break;
    case RangeKind::Whole:
        break;
    }
    // An empty body sends nothing, whatever the range holds.
    const std::uint64_t count = length == 0 ? 0 : range.last - range.first + 1;
    response.streamLength = count;
    if (zip)
        response.producer = [zip = *zip, first = range.first, count](const BodySink& sink) {
            zip.write(first, count, sink);
        };
    else
        response.producer = fileProducer(source->items.front(), range.first, count);
    const LocationFaults::Pause pause = [&service](std::chrono::milliseconds duration) {
        return service.pause(duration);
    };
    // The throttle wraps the plain producer before any fault does, so a fault's pauses and
    // truncation act on the already paced stream.
    response.producer = LocationFaults::throttle(std::move(response.producer),
                                                 service.locationFaults().bandwidth(), pause);
    const std::uint64_t line = service.locationFaults().cutEvery();
    // Only bodies longer than the cut length are cut: with 1000000, a 3000000-byte body still
    // announces its full length and sends the first 1000000 bytes.
    if (line > 0 && count > line)
        response.cutAfter = line;
    // The fault comes last, so a CutShort fault replaces that cut, and a Status or Redirect fault
    // discards the reply built here.
    return fault ? LocationFaults::apply(*fault, std::move(response), pause) : response;
}

} // namespace

// Each route holds a pointer to the Service, which must therefore outlive its routes.
void addLocationEndpoints(Service& service) {
    Service* s = &service;
    for (const char* method : {"GET", "HEAD"})
        service.routePrefix(method, kDownloadPrefix,
                            [s](const Request& r) { return serveDownload(*s, r); });
}

} // namespace devservice
