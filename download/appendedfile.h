#pragma once
// What a download run writes its file through: appends of its own, buffered, to the file it
// holds, each looked at before and after it goes out. The file must be exactly as long as
// the run has made it: another program that writes into it meanwhile (cp or curl -o onto the
// name: the file cut, then written) changes its length, and the run stops writing at once
// instead of appending to that program's bytes. The appends land at the file's end (the
// descriptor is opened for appending), so such a change always shows in the length, and a
// write that came between the look and the append shows in the look after it.
#include <QByteArray>
#include <QtGlobal>

#include <cstddef>

class AppendedFile {
public:
    AppendedFile() = default;
    // Closes without a report.
    ~AppendedFile();
    AppendedFile(const AppendedFile&) = delete;
    AppendedFile& operator=(const AppendedFile&) = delete;

    // Over a descriptor of its own duplicated from `fd` (closed on exec), the file holding
    // `length` bytes now. False when no descriptor can be made.
    bool open(int fd, qint64 length);
    // Takes `bytes` (held until the buffer is full). False when what was held could not go
    // out: a failed write, or the file changed (intruded).
    bool write(const char* data, size_t bytes);
    bool flush();
    // Cuts the file at `at` (after what is held went out), the run's own bytes past it gone.
    bool cutAt(qint64 at);
    // Sends what is held and closes its descriptor, which reports the last write's failure
    // (NFS reports it there). False on any failure.
    bool close();

    // The file's length by the run's writes: what went out.
    qint64 length() const { return written; }
    // The file's length changed by another writer: nothing more went out.
    bool intruded() const { return changed; }
    // A write failed (a full disk, an I/O error), not counting an intrusion.
    bool failed() const { return writeFailed; }

private:
    // Whether the file is as long as the run made it.
    bool asWritten();

    int fd = -1;
    qint64 written = 0;
    QByteArray held;
    bool changed = false;
    bool writeFailed = false;
};
