#pragma once
#include <filesystem>

namespace tavrill::test {

// While it lives, every SQLite file of the process goes through a file system
// that can fail, for the files inside one folder, the way real disks do: a
// read-only folder (no file can be created or deleted there, so a store's
// journal cannot be made) or a disk that refuses writes (every write fails as
// on a full disk). Files elsewhere, such as the temporary folder, are untouched.
class FaultyDisk {
public:
    enum class Fault { None, ReadOnlyFolder, RefuseWrites };

    FaultyDisk(const std::filesystem::path& folder, Fault fault);
    ~FaultyDisk();
    FaultyDisk(const FaultyDisk&) = delete;
    FaultyDisk& operator=(const FaultyDisk&) = delete;

    void SetFault(Fault fault);
};

}  // namespace tavrill::test
