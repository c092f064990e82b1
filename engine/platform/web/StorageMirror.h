#pragma once
#include <string>

namespace engine::web {

/// Keeps a folder of the page's in-memory file system in the browser's localStorage, so saves outlive a reload.
///
/// The save store stays SQLite, working on its file as on the desktop; this copies the folder's files to
/// localStorage after they change and back before the game opens them. localStorage is written synchronously,
/// so a commit made while the page is being closed (pagehide) is kept, which an asynchronous store (IndexedDB)
/// cannot promise. SQLite's journals are never copied (a commit that returned has none left), nor the analytics
/// log (it only grows, and it is the player's to lose). Files are base64 text under "<prefix><file name>".
class StorageMirror {
public:
    /// Mirrors the folder `dir` under the localStorage keys starting with `keyPrefix`.
    StorageMirror(std::string dir, std::string keyPrefix);

    /// Writes every mirrored file back into the folder (creating it). Call before the store opens.
    void Restore();
    /// Copies the files whose content changed since the last copy (a few kB are compared). False when the browser
    /// refused (storage full or disabled): the game goes on, and a later call tries again.
    bool Sync();

private:
    std::string dir_;
    std::string keyPrefix_;
};

}  // namespace engine::web
