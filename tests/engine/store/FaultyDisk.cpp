/*
 * Puts a SQLite VFS in front of the default one so that chosen operations on files in one folder
 * fail while the others pass through. The constructor registers it as the default, Open then wraps
 * each file in a FaultyFile, and kMethods forwards the calls on it to the real file behind. The
 * folder, the fault and the real VFS are globals shared by these callbacks, so only one FaultyDisk
 * may exist at a time. The fault is looked up on each call, so SetFault also affects files that
 * are already open.
 */
#include "tests/engine/store/FaultyDisk.h"

#include <sqlite3.h>

#include <string>
#include <system_error>

namespace tavrill::test {
namespace {

sqlite3_vfs* g_real = nullptr;
sqlite3_vfs g_faulty{};
std::string g_folder;
FaultyDisk::Fault g_fault = FaultyDisk::Fault::None;

// SQLite sees only a sqlite3_file pointer, and the casts back to FaultyFile need base to stay the
// first member. real points into the same allocation, directly behind this struct.
struct FaultyFile {
    sqlite3_file base;
    sqlite3_file* real;
    bool inFolder;
};

sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<FaultyFile*>(file)->real; }
bool Refuses(sqlite3_file* file) {
    return g_fault == FaultyDisk::Fault::RefuseWrites && reinterpret_cast<FaultyFile*>(file)->inFolder;
}

// The added slash keeps /tmp/ab/x from matching the folder /tmp/a. SQLite passes a null name for
// temporary files, which are never refused.
bool InFolder(const char* name) { return name && !g_folder.empty() && std::string(name).rfind(g_folder + "/", 0) == 0; }

// Uses the error_code overload because an exception must not travel through SQLite's C code; an
// error counts as not existing.
bool Exists(const char* name) {
    std::error_code error;
    return std::filesystem::exists(name, error);
}

int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
int Read(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
    return Real(f)->pMethods->xRead(Real(f), data, amount, offset);
}
int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    // SQLITE_FULL is what a full disk reports. Reads, locks and syncs still work under this fault.
    if (Refuses(f)) return SQLITE_FULL;
    return Real(f)->pMethods->xWrite(Real(f), data, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    if (Refuses(f)) return SQLITE_FULL;
    return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); }
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); }
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) { return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag); }
// No memory-mapped reads: every page goes through Read.
int Fetch(sqlite3_file*, sqlite3_int64, int, void** out) {
    *out = nullptr;
    // Success with a null pointer tells SQLite that the page is not mapped, and it falls back to
    // xRead.
    return SQLITE_OK;
}
int Unfetch(sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; }

// The entries are positional and must follow the order of sqlite3_io_methods. Version 3 is the one
// that includes the shared-memory and fetch methods.
const sqlite3_io_methods kMethods = {3,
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
                                     Fetch,
                                     Unfetch};

int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* faulty = reinterpret_cast<FaultyFile*>(file);
    // SQLite calls xClose only if pMethods is set, so the refusal below leaves nothing to close.
    faulty->base.pMethods = nullptr;
    faulty->real = reinterpret_cast<sqlite3_file*>(faulty + 1);
    faulty->inFolder = InFolder(name);
    // As in a read-only folder, files that exist still open and only the creation of new ones
    // fails, such as a journal.
    if (faulty->inFolder && g_fault == FaultyDisk::Fault::ReadOnlyFolder && (flags & SQLITE_OPEN_CREATE) &&
        !Exists(name))
        return SQLITE_CANTOPEN;
    const int code = g_real->xOpen(g_real, name, faulty->real, flags, outFlags);
    // Follows the real file even when its open failed: if that set its methods, SQLite must still
    // call Close so that it is released.
    if (faulty->real->pMethods) faulty->base.pMethods = &kMethods;
    return code;
}
int Delete(sqlite3_vfs*, const char* name, int syncDir) {
    if (InFolder(name) && g_fault == FaultyDisk::Fault::ReadOnlyFolder) return SQLITE_IOERR_DELETE;
    return g_real->xDelete(g_real, name, syncDir);
}
int Access(sqlite3_vfs*, const char* name, int flags, int* out) { return g_real->xAccess(g_real, name, flags, out); }
int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return g_real->xFullPathname(g_real, name, size, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) { return g_real->xDlOpen(g_real, name); }
void DlError(sqlite3_vfs*, int size, char* out) { g_real->xDlError(g_real, size, out); }
void (*DlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) { return g_real->xDlSym(g_real, handle, symbol); }
void DlClose(sqlite3_vfs*, void* handle) { g_real->xDlClose(g_real, handle); }
int Randomness(sqlite3_vfs*, int size, char* out) { return g_real->xRandomness(g_real, size, out); }
int Sleep(sqlite3_vfs*, int microseconds) { return g_real->xSleep(g_real, microseconds); }
int CurrentTime(sqlite3_vfs*, double* out) { return g_real->xCurrentTime(g_real, out); }
int GetLastError(sqlite3_vfs*, int size, char* out) { return g_real->xGetLastError(g_real, size, out); }

}  // namespace

FaultyDisk::FaultyDisk(const std::filesystem::path& folder, Fault fault) {
    // Registers the built-in VFSs, so it has to come before the lookup of the default.
    sqlite3_initialize();
    // While another FaultyDisk was alive this would find g_faulty itself, and the forwarding calls
    // would never end.
    g_real = sqlite3_vfs_find(nullptr);
    // InFolder compares plain text, so the folder needs the same absolute form as the full paths
    // SQLite passes. weakly_canonical also accepts a folder that does not exist yet.
    g_folder = std::filesystem::weakly_canonical(std::filesystem::absolute(folder)).string();
    while (g_folder.size() > 1 && g_folder.back() == '/') g_folder.pop_back();
    g_fault = fault;
    g_faulty = {};
    // With version 1 SQLite does not use the later members, which stay null.
    g_faulty.iVersion = 1;
    // SQLite allocates this many bytes for each file; Open places the real file's part behind the
    // FaultyFile.
    g_faulty.szOsFile = static_cast<int>(sizeof(FaultyFile)) + g_real->szOsFile;
    g_faulty.mxPathname = g_real->mxPathname;
    g_faulty.zName = "tavrill-faulty-disk";
    g_faulty.xOpen = Open;
    g_faulty.xDelete = Delete;
    g_faulty.xAccess = Access;
    g_faulty.xFullPathname = FullPathname;
    g_faulty.xDlOpen = DlOpen;
    g_faulty.xDlError = DlError;
    g_faulty.xDlSym = DlSym;
    g_faulty.xDlClose = DlClose;
    g_faulty.xRandomness = Randomness;
    g_faulty.xSleep = Sleep;
    g_faulty.xCurrentTime = CurrentTime;
    g_faulty.xGetLastError = GetLastError;
    // The 1 makes it the default, so code that opens a database without naming a VFS goes through
    // it.
    sqlite3_vfs_register(&g_faulty, 1);
}

FaultyDisk::~FaultyDisk() {
    sqlite3_vfs_unregister(&g_faulty);
    // Registering a known VFS again only makes it the default once more.
    sqlite3_vfs_register(g_real, 1);
    g_fault = Fault::None;
}

void FaultyDisk::SetFault(Fault fault) { g_fault = fault; }

}  // namespace tavrill::test
