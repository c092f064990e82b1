#pragma once
#include <filesystem>

#include "engine/store/KeyValueStore.h"

/// The game's save file: `save.db` in the save folder, in the format every version of the game has written.
namespace SaveFile {

/// "BBS1" in the file header and the keys in `bowbounce_store`: change neither, or earlier saves are set aside.
inline engine::StoreFormat Format() { return {0x42425331, "bowbounce_store"}; }

/// The save file in `saveDir`.
inline std::filesystem::path In(const std::filesystem::path& saveDir) { return saveDir / "save.db"; }

/// Opens the save store in `saveDir`.
inline engine::KeyValueStore Open(const std::filesystem::path& saveDir,
                                  engine::KeyValueStore::Reporting reporting = engine::KeyValueStore::Reporting::Log) {
    return engine::KeyValueStore(In(saveDir), Format(), reporting);
}

}  // namespace SaveFile
