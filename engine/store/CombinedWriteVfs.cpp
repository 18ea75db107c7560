/*
 * Registers an SQLite VFS that forwards its work to the default one and gathers adjacent WAL
 * writes in memory. Each open file pairs SQLite's handle with a separately allocated handle of the
 * layer below. Write appends to the buffer while offsets stay contiguous, and WriteHeld empties it
 * before a read, truncation, sync, size query or close goes down. Files opened without the WAL
 * flag never hold anything. Errors from a delayed write surface in whichever call triggers it.
 */
#include "engine/store/CombinedWriteVfs.h"

#include <sqlite3.h>

#include <cstring>
#include <mutex>
#include <new>
#include <vector>

namespace tavrill {
namespace {

constexpr const char* kName = "tavrill-combined-writes";
// SQLite's own Unix layer takes less than 128 KB in one write (it keeps only
// the low 17 bits of the size), so a larger commit (a first save of many big
// keys) is written in parts of at most this.
constexpr std::size_t kMaxHeldBytes = 120 * 1024;

// A null name asks for the default VFS. This layer must therefore never become the default, or its
// calls would forward to itself without end.
sqlite3_vfs* Below() { return sqlite3_vfs_find(nullptr); }

// SQLite sees only the base, which must stay the first member for the cast in Of to work. While
// held is not empty, it stands for the file's bytes from heldAt onwards without a gap.
struct CombinedFile {
    sqlite3_file base;
    sqlite3_file* below;
    bool combines;
    sqlite3_int64 heldAt;
    std::vector<char> held;
};

CombinedFile& Of(sqlite3_file* file) { return *reinterpret_cast<CombinedFile*>(file); }
sqlite3_file* BelowOf(sqlite3_file* file) { return Of(file).below; }

// Writes out what is held; held bytes that cannot be written are dropped, as
// the commit they belong to fails.
int WriteHeld(CombinedFile& file) {
    if (file.held.empty()) return SQLITE_OK;
    const int code =
        file.below->pMethods->xWrite(file.below, file.held.data(), static_cast<int>(file.held.size()), file.heldAt);
    // Clearing keeps the capacity, so the space reserved in Open serves the file until it is
    // closed.
    file.held.clear();
    return code;
}

// The lower file is closed and freed even if the last write fails, and that write's error is
// reported first. SQLite owns the memory of f itself, so only the destructor runs on it.
int Close(sqlite3_file* f) {
    CombinedFile& file = Of(f);
    const int written = WriteHeld(file);
    const int closed = file.below->pMethods->xClose(file.below);
    sqlite3_free(file.below);
    file.~CombinedFile();
    return written != SQLITE_OK ? written : closed;
}
int Read(sqlite3_file* f, void* out, int size, sqlite3_int64 offset) {
    const int code = WriteHeld(Of(f));
    return code != SQLITE_OK ? code : BelowOf(f)->pMethods->xRead(BelowOf(f), out, size, offset);
}
// With 24 bytes held at offset 32, a 4096-byte write at 56 follows on and makes 4120 held bytes.
// With such pairs, 29 frames hold 119480 bytes and the next header makes 119504; its page would
// pass the limit of 122880, so the held part is written first and the page starts a new buffer.
int Write(sqlite3_file* f, const void* data, int size, sqlite3_int64 offset) {
    CombinedFile& file = Of(f);
    const auto bytes = static_cast<std::size_t>(size);
    const bool follows = offset == file.heldAt + static_cast<sqlite3_int64>(file.held.size());
    if (!file.held.empty() && (!follows || file.held.size() + bytes > kMaxHeldBytes)) {
        if (const int code = WriteHeld(file); code != SQLITE_OK) return code;
    }
    // Anything held is already on its way down by now: a write this large always exceeds the limit
    // together with held bytes, so it cannot overtake them.
    if (!file.combines || bytes > kMaxHeldBytes) return file.below->pMethods->xWrite(file.below, data, size, offset);
    if (file.held.empty()) file.heldAt = offset;
    const char* begin = static_cast<const char*>(data);
    file.held.insert(file.held.end(), begin, begin + size);
    return SQLITE_OK;
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    const int code = WriteHeld(Of(f));
    return code != SQLITE_OK ? code : BelowOf(f)->pMethods->xTruncate(BelowOf(f), size);
}
// The held bytes must go down first, or the sync would not cover them. If they fail, the sync is
// skipped and the error reaches SQLite.
int Sync(sqlite3_file* f, int flags) {
    const int code = WriteHeld(Of(f));
    return code != SQLITE_OK ? code : BelowOf(f)->pMethods->xSync(BelowOf(f), flags);
}
// Held bytes belong to the file as SQLite sees it, so asking below without writing them would give
// too small a size.
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    const int code = WriteHeld(Of(f));
    return code != SQLITE_OK ? code : BelowOf(f)->pMethods->xFileSize(BelowOf(f), size);
}
// Locking, shared memory and the other calls below go straight down and leave the held bytes where
// they are.
int Lock(sqlite3_file* f, int level) { return BelowOf(f)->pMethods->xLock(BelowOf(f), level); }
int Unlock(sqlite3_file* f, int level) { return BelowOf(f)->pMethods->xUnlock(BelowOf(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) { return BelowOf(f)->pMethods->xCheckReservedLock(BelowOf(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return BelowOf(f)->pMethods->xFileControl(BelowOf(f), op, arg); }
int SectorSize(sqlite3_file* f) { return BelowOf(f)->pMethods->xSectorSize(BelowOf(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return BelowOf(f)->pMethods->xDeviceCharacteristics(BelowOf(f)); }
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return BelowOf(f)->pMethods->xShmMap(BelowOf(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return BelowOf(f)->pMethods->xShmLock(BelowOf(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) { BelowOf(f)->pMethods->xShmBarrier(BelowOf(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) { return BelowOf(f)->pMethods->xShmUnmap(BelowOf(f), deleteFlag); }

// Version 2: shared memory for the WAL index, no memory-mapped reads.
const sqlite3_io_methods kMethods = {2,
                                     Close,
                                     Read,
                                     Write,
                                     Truncate,
                                     Sync,
                                     FileSize,
                                     Lock,
                                     Unlock,
                                     CheckReservedLock,
                                     FileControl,
                                     SectorSize,
                                     DeviceCharacteristics,
                                     ShmMap,
                                     ShmLock,
                                     ShmBarrier,
                                     ShmUnmap,
                                     nullptr,
                                     nullptr};

int Open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    // SQLite calls xClose after a failed open if pMethods is set, so it stays null until the
    // object exists.
    f->pMethods = nullptr;
    sqlite3_vfs* below = Below();
    // The size of the lower handle is known only at run time, so it cannot be a member of
    // CombinedFile.
    auto* belowFile = static_cast<sqlite3_file*>(sqlite3_malloc(below->szOsFile));
    if (!belowFile) return SQLITE_NOMEM;
    std::memset(belowFile, 0, static_cast<std::size_t>(below->szOsFile));
    const int code = below->xOpen(below, name, belowFile, flags, outFlags);
    if (code != SQLITE_OK) {
        // A failed open may still have set the methods, and then the lower file must be closed
        // before its memory is freed.
        if (belowFile->pMethods) belowFile->pMethods->xClose(belowFile);
        sqlite3_free(belowFile);
        return code;
    }
    // SQLite hands over raw storage of szOsFile bytes; the vector inside needs a real construction
    // there, matched by the destructor call in Close.
    auto* file = new (f) CombinedFile{{&kMethods}, belowFile, (flags & SQLITE_OPEN_WAL) != 0, 0, {}};
    try {
        // Held bytes never grow the buffer again: a write cannot fail for memory.
        if (file->combines) file->held.reserve(kMaxHeldBytes);
    } catch (const std::bad_alloc&) {
        // Close releases the lower file and destroys the object; clearing pMethods afterwards
        // keeps SQLite from closing it a second time.
        Close(f);
        f->pMethods = nullptr;
        return SQLITE_NOMEM;
    }
    return SQLITE_OK;
}
// This call and those after it pass Below() in place of their own VFS argument, because the lower
// functions expect their own structure.
int Delete(sqlite3_vfs*, const char* name, int syncDir) { return Below()->xDelete(Below(), name, syncDir); }
int Access(sqlite3_vfs*, const char* name, int flags, int* out) { return Below()->xAccess(Below(), name, flags, out); }
int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return Below()->xFullPathname(Below(), name, size, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) { return Below()->xDlOpen(Below(), name); }
void DlError(sqlite3_vfs*, int size, char* out) { Below()->xDlError(Below(), size, out); }
void (*DlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) { return Below()->xDlSym(Below(), handle, symbol); }
void DlClose(sqlite3_vfs*, void* handle) { Below()->xDlClose(Below(), handle); }
int Randomness(sqlite3_vfs*, int size, char* out) { return Below()->xRandomness(Below(), size, out); }
int Sleep(sqlite3_vfs*, int microseconds) { return Below()->xSleep(Below(), microseconds); }
int CurrentTime(sqlite3_vfs*, double* out) { return Below()->xCurrentTime(Below(), out); }
int GetLastError(sqlite3_vfs*, int size, char* out) { return Below()->xGetLastError(Below(), size, out); }

}  // namespace

// Safe to call repeatedly and from several threads, as call_once registers a single time. SQLite
// keeps the pointer to vfs, so it has to be static.
const char* CombinedWriteVfs() {
    static std::once_flag registered;
    static sqlite3_vfs vfs{};
    std::call_once(registered, [] {
        // Sets up the built-in VFS list, which Below() needs for the path length.
        sqlite3_initialize();
        // Version 1 ends at xGetLastError, so SQLite does not look for the later members left null
        // here.
        vfs.iVersion = 1;
        vfs.szOsFile = static_cast<int>(sizeof(CombinedFile));
        vfs.mxPathname = Below()->mxPathname;
        vfs.zName = kName;
        vfs.xOpen = Open;
        vfs.xDelete = Delete;
        vfs.xAccess = Access;
        vfs.xFullPathname = FullPathname;
        vfs.xDlOpen = DlOpen;
        vfs.xDlError = DlError;
        vfs.xDlSym = DlSym;
        vfs.xDlClose = DlClose;
        vfs.xRandomness = Randomness;
        vfs.xSleep = Sleep;
        vfs.xCurrentTime = CurrentTime;
        vfs.xGetLastError = GetLastError;
        sqlite3_vfs_register(&vfs, 0);
    });
    return kName;
}

}  // namespace tavrill
