#pragma once
#include <sqlite3.h>

#include <cstring>

/// A disk that can be made full or read-only from a test, even when the tests run as root (where neither a full
/// file system nor a read-only folder can be made without mounting one).
///
/// While it lives it is SQLite's default OS layer: every database opened in that time reads and writes through it,
/// and it passes everything to the real layer, except that
/// - with `full`, every write of a file fails as on a disk without free space (SQLITE_FULL), and
/// - with `readOnly`, files open read-only, no new file can be created, and no folder counts as writable,
///   as on a read-only mount.
/// Open databases keep the layer they were opened with: create the disk before the store.
class FailingDisk {
public:
    bool full = false;
    bool readOnly = false;

    FailingDisk() {
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.iVersion = 1;
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.zName = "failing-disk";
        vfs_.pNext = nullptr;
        vfs_.pAppData = this;
        vfs_.xOpen = &Open;
        vfs_.xDelete = [](sqlite3_vfs* v, const char* name, int sync) { return Real(v)->xDelete(Real(v), name, sync); };
        vfs_.xAccess = &Access;
        vfs_.xFullPathname = [](sqlite3_vfs* v, const char* name, int n, char* out) {
            return Real(v)->xFullPathname(Real(v), name, n, out);
        };
        vfs_.xDlOpen = [](sqlite3_vfs* v, const char* name) { return Real(v)->xDlOpen(Real(v), name); };
        vfs_.xDlError = [](sqlite3_vfs* v, int n, char* out) { Real(v)->xDlError(Real(v), n, out); };
        vfs_.xDlSym = [](sqlite3_vfs* v, void* h, const char* sym) { return Real(v)->xDlSym(Real(v), h, sym); };
        vfs_.xDlClose = [](sqlite3_vfs* v, void* h) { Real(v)->xDlClose(Real(v), h); };
        vfs_.xRandomness = [](sqlite3_vfs* v, int n, char* out) { return Real(v)->xRandomness(Real(v), n, out); };
        vfs_.xSleep = [](sqlite3_vfs* v, int us) { return Real(v)->xSleep(Real(v), us); };
        vfs_.xCurrentTime = [](sqlite3_vfs* v, double* t) { return Real(v)->xCurrentTime(Real(v), t); };
        vfs_.xGetLastError = [](sqlite3_vfs* v, int n, char* out) { return Real(v)->xGetLastError(Real(v), n, out); };
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FailingDisk() {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(real_, 1);
    }
    FailingDisk(const FailingDisk&) = delete;
    FailingDisk& operator=(const FailingDisk&) = delete;

private:
    // Our file handle, followed in the same block by the real layer's.
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
        FailingDisk* disk;
    };

    static FailingDisk* Of(sqlite3_vfs* v) { return static_cast<FailingDisk*>(v->pAppData); }
    static sqlite3_vfs* Real(sqlite3_vfs* v) { return Of(v)->real_; }
    static sqlite3_file* RealFile(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

    static int Open(sqlite3_vfs* v, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
        FailingDisk* disk = Of(v);
        File* file = reinterpret_cast<File*>(f);
        std::memset(file, 0, sizeof(File));
        file->real = reinterpret_cast<sqlite3_file*>(file + 1);
        file->disk = disk;
        if (disk->readOnly) {
            if (!(flags & SQLITE_OPEN_MAIN_DB)) return SQLITE_CANTOPEN;  // no journal can be created
            flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        }
        const int rc = disk->real_->xOpen(disk->real_, name, file->real, flags, outFlags);
        if (rc != SQLITE_OK) return rc;
        file->base.pMethods = &kMethods;
        return SQLITE_OK;
    }

    static int Access(sqlite3_vfs* v, const char* name, int flags, int* result) {
        const int rc = Real(v)->xAccess(Real(v), name, flags, result);
        if (rc == SQLITE_OK && flags == SQLITE_ACCESS_READWRITE && Of(v)->readOnly) *result = 0;
        return rc;
    }

    static int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
        if (reinterpret_cast<File*>(f)->disk->full) return SQLITE_FULL;
        return RealFile(f)->pMethods->xWrite(RealFile(f), data, amount, offset);
    }

    static inline const sqlite3_io_methods kMethods = {
        1,
        [](sqlite3_file* f) { return RealFile(f)->pMethods->xClose(RealFile(f)); },
        [](sqlite3_file* f, void* out, int n, sqlite3_int64 at) {
            return RealFile(f)->pMethods->xRead(RealFile(f), out, n, at);
        },
        &Write,
        [](sqlite3_file* f, sqlite3_int64 size) { return RealFile(f)->pMethods->xTruncate(RealFile(f), size); },
        [](sqlite3_file* f, int flags) { return RealFile(f)->pMethods->xSync(RealFile(f), flags); },
        [](sqlite3_file* f, sqlite3_int64* size) { return RealFile(f)->pMethods->xFileSize(RealFile(f), size); },
        [](sqlite3_file* f, int lock) { return RealFile(f)->pMethods->xLock(RealFile(f), lock); },
        [](sqlite3_file* f, int lock) { return RealFile(f)->pMethods->xUnlock(RealFile(f), lock); },
        [](sqlite3_file* f, int* out) { return RealFile(f)->pMethods->xCheckReservedLock(RealFile(f), out); },
        [](sqlite3_file* f, int op, void* arg) { return RealFile(f)->pMethods->xFileControl(RealFile(f), op, arg); },
        [](sqlite3_file* f) { return RealFile(f)->pMethods->xSectorSize(RealFile(f)); },
        [](sqlite3_file* f) { return RealFile(f)->pMethods->xDeviceCharacteristics(RealFile(f)); },
        // Version 1: no shared memory (the store keeps a rollback journal) and no memory mapping.
        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    };

    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
};
