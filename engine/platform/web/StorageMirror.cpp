#include "engine/platform/web/StorageMirror.h"

#include <utility>

#include <emscripten.h>

namespace engine::web {
namespace {

// (No backslashes in these bodies: EM_JS turns them into a C string, where they would be escapes. Nor an empty
// '' (written "" here) or a '$' outside quotes: the C++ preprocessor reads the bodies first, as its own tokens.)
EM_JS(void, MirrorRestore, (const char* dirPtr, const char* prefixPtr), {
    var dir = UTF8ToString(dirPtr), prefix = UTF8ToString(prefixPtr);
    try { FS.mkdirTree(dir); } catch (e) {}
    var storage;
    try { storage = window.localStorage; } catch (e) { return; }
    if (!storage) return;
    var keys = [];
    for (var i = 0; i < storage.length; ++i) {
        var key = storage.key(i);
        if (key.indexOf(prefix) === 0 && key.indexOf('.unreadable') < 0) keys.push(key);
    }
    keys.forEach(function(key) {
        var name = key.substring(prefix.length);
        if (name.indexOf('/') >= 0 || name === "" || name === '.' || name === '..') return;
        try {
            var text = atob(storage.getItem(key));
            var bytes = new Uint8Array(text.length);
            for (var j = 0; j < text.length; ++j) bytes[j] = text.charCodeAt(j);
            FS.writeFile(dir + '/' + name, bytes);
        } catch (e) {
            // Set aside under a key of its own, never overwritten; the game starts without it.
            var aside = key + '.unreadable';
            for (var n = 1; storage.getItem(aside) !== null; ++n) aside = key + '.unreadable.' + n;
            try { storage.setItem(aside, storage.getItem(key)); storage.removeItem(key); } catch (e2) {}
            console.warn('bowbounce: the stored copy of ' + name + ' cannot be read (' + e + '); kept as ' + aside);
        }
    });
});

EM_JS(int, MirrorSync, (const char* dirPtr, const char* prefixPtr), {
    var dir = UTF8ToString(dirPtr), prefix = UTF8ToString(prefixPtr);
    var seen = Module.bowbounceMirrored || (Module.bowbounceMirrored = {});
    var names;
    try { names = FS.readdir(dir); } catch (e) { return 1; }
    var ok = 1;
    for (var i = 0; i < names.length; ++i) {
        var name = names[i];
        var journal = ['-journal', '-wal', '-shm'].some(function(end) { return name.endsWith(end); });
        if (name === '.' || name === '..' || journal || name.endsWith('.jsonl')) continue;
        var path = dir + '/' + name, bytes;
        try {
            if (!FS.isFile(FS.stat(path).mode)) continue;
            bytes = FS.readFile(path);
        } catch (e) { continue; }
        // Compared by content: a commit may keep the file's size, and the clock's milliseconds are too coarse.
        var last = seen[name];
        if (last && last.length === bytes.length && last.every(function(b, k) { return b === bytes[k]; })) continue;
        try {
            var text = "";
            for (var j = 0; j < bytes.length; j += 8192)
                text += String.fromCharCode.apply(null, bytes.subarray(j, j + 8192));
            window.localStorage.setItem(prefix + name, btoa(text));
            seen[name] = bytes;
        } catch (e) {
            if (!Module.bowbounceMirrorWarned) console.warn('bowbounce: the browser refused to keep ' + name + ': ' + e);
            Module.bowbounceMirrorWarned = true;
            ok = 0;
        }
    }
    return ok;
});

}  // namespace

StorageMirror::StorageMirror(std::string dir, std::string keyPrefix)
    : dir_(std::move(dir)), keyPrefix_(std::move(keyPrefix)) {}

void StorageMirror::Restore() {
    MirrorRestore(dir_.c_str(), keyPrefix_.c_str());
    Sync();  // remembers what was restored, so only later changes are copied
}

bool StorageMirror::Sync() { return MirrorSync(dir_.c_str(), keyPrefix_.c_str()) != 0; }

}  // namespace engine::web
