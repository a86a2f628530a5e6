// Writes a file's new content beside it and puts it in place only when all of it was
// written, so a failed conversion never costs the user the file that was there.
#pragma once

#include <QFile>
#include <QString>

namespace kavrel::b64 {

class ReplacementFile {
public:
    // Opens a fresh temporary file in the target's folder. Nothing is opened (and every
    // later write and commit fails) when the target is a folder or has no write
    // permission bit at all: such a file counts as read-only, also for root.
    explicit ReplacementFile(const QString &target);
    ~ReplacementFile();

    ReplacementFile(const ReplacementFile &) = delete;
    ReplacementFile &operator=(const ReplacementFile &) = delete;

    bool isOpen() const { return temporary_.isOpen(); }

    // Appends n bytes; on failure the temporary file is removed and stays closed.
    bool write(const char *data, std::size_t n);

    // Renames the temporary file over the target, keeping the target's permissions.
    bool commit();

    // Removes the temporary file; the target stays as it was.
    void discard();

    // True when the file at path has no write permission bit (owner, group or others).
    static bool isReadOnly(const QString &path);

private:
    QString target_;
    QFile temporary_;
};

}  // namespace kavrel::b64
