// The browser build's data folder, kept in the page's localStorage so that it outlives the
// page. The game's files live in the page's memory file system as usual; what a program
// would make durable on a disk is made durable here at the same moment:
//   - a file's content is copied to localStorage when the program syncs it (fsync), which
//     SQLite does before a write counts as done, so a value is kept once its setter returns
//     and a reload right after finds it (localStorage writes are synchronous);
//   - renaming or deleting a file renames or deletes its copy at once.
// Files that are never synced (an append-only log) stay in memory for the visit.
//
// Only one tab owns the folder: the newest one. A tab that lost it (the game was opened in
// another tab) gets an I/O error on its next sync, so its store says it cannot save instead
// of mixing its files with the other tab's.
mergeInto(LibraryManager.library, {
  $BrowserFiles: {
    folder: '',  // the kept folder, absolute, ending in '/'; '' until one is kept
    prefix: 'tovarin-files:',
    owner: '',

    keyOf: function(path) {
      return BrowserFiles.prefix + path.slice(BrowserFiles.folder.length);
    },
    inside: function(path) {
      return BrowserFiles.folder !== '' && path.startsWith(BrowserFiles.folder);
    },
    ownerKey: function() {
      return BrowserFiles.prefix + '#owner';
    },
    stillOwner: function() {
      return localStorage.getItem(BrowserFiles.ownerKey()) === BrowserFiles.owner;
    },
    encode: function(bytes) {
      var text = '';
      for (var i = 0; i < bytes.length; i += 0x8000)
        text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      return btoa(text);
    },
    decode: function(text) {
      var binary = atob(text);
      var bytes = new Uint8Array(binary.length);
      for (var i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
      return bytes;
    },
    // Copies one synced file; 0, or an errno the sync call returns.
    save: function(path) {
      if (!BrowserFiles.stillOwner()) return {{{ cDefine('EIO') }}};
      try {
        localStorage.setItem(BrowserFiles.keyOf(path), BrowserFiles.encode(FS.readFile(path)));
        return 0;
      } catch (e) {
        // Storage full, or storage turned off for this site.
        return {{{ cDefine('EIO') }}};
      }
    },
    // Mirrors what happens to files in the folder: renames and deletions.
    watch: function() {
      var rename = FS.rename, unlink = FS.unlink;
      FS.rename = function(oldPath, newPath) {
        var from = PATH_FS.resolve(oldPath), to = PATH_FS.resolve(newPath);
        rename(oldPath, newPath);
        if (!BrowserFiles.stillOwner()) return;
        var kept = BrowserFiles.inside(from) ? localStorage.getItem(BrowserFiles.keyOf(from)) : null;
        if (BrowserFiles.inside(from)) localStorage.removeItem(BrowserFiles.keyOf(from));
        if (BrowserFiles.inside(to)) {
          if (kept !== null) localStorage.setItem(BrowserFiles.keyOf(to), kept);
          else localStorage.removeItem(BrowserFiles.keyOf(to));
        }
      };
      FS.unlink = function(path) {
        var at = PATH_FS.resolve(path);
        unlink(path);
        if (BrowserFiles.inside(at) && BrowserFiles.stillOwner()) localStorage.removeItem(BrowserFiles.keyOf(at));
      };
    },
  },

  // Keeps `folder` (created already) in localStorage: brings back its files from an earlier
  // visit, then mirrors it. Returns the number of files brought back, or -1 when the page
  // has no localStorage (then the folder lives for this visit only).
  tovarin_keep_folder__deps: ['$BrowserFiles', '$FS', '$PATH_FS'],
  tovarin_keep_folder__sig: 'ii',
  tovarin_keep_folder: function(folderPtr) {
    try {
      localStorage.getItem(BrowserFiles.ownerKey());
    } catch (e) {
      return -1;
    }
    var folder = PATH_FS.resolve(UTF8ToString(folderPtr));
    BrowserFiles.folder = folder.endsWith('/') ? folder : folder + '/';
    var restored = 0;
    for (var i = 0; i < localStorage.length; ++i) {
      var key = localStorage.key(i);
      if (!key.startsWith(BrowserFiles.prefix) || key === BrowserFiles.ownerKey()) continue;
      var path = BrowserFiles.folder + key.slice(BrowserFiles.prefix.length);
      var slash = path.lastIndexOf('/');
      FS.mkdirTree(path.slice(0, slash));
      var text = localStorage.getItem(key), bytes;
      try {
        bytes = BrowserFiles.decode(text);
      } catch (e) {
        // Not ours any more (edited by hand, say): the file comes back as found, and the
        // program sees what it would see of a damaged file on a disk.
        bytes = new Uint8Array(text.length);
        for (var j = 0; j < text.length; ++j) bytes[j] = text.charCodeAt(j) & 0xff;
      }
      FS.writeFile(path, bytes);
      ++restored;
    }
    BrowserFiles.owner = Date.now().toString(36) + Math.random().toString(36).slice(2);
    localStorage.setItem(BrowserFiles.ownerKey(), BrowserFiles.owner);
    BrowserFiles.watch();
    // The page says so as soon as another tab takes the folder, not at the next save.
    window.addEventListener('storage', function(e) {
      if (e.key === BrowserFiles.ownerKey() && e.newValue !== BrowserFiles.owner && Module.onStoreTaken) Module.onStoreTaken();
    });
    return restored;
  },

  fd_sync__deps: ['$BrowserFiles', '$SYSCALLS'],
  fd_sync__sig: 'ii',
  fd_sync: function(fd) {
    var stream = SYSCALLS.getStreamFromFD(fd);
    if (!BrowserFiles.inside(stream.path) || FS.isDir(stream.node.mode)) return 0;
    return BrowserFiles.save(stream.path);
  },

  __syscall_fdatasync__deps: ['fd_sync'],
  __syscall_fdatasync__sig: 'ii',
  __syscall_fdatasync: function(fd) {
    return -_fd_sync(fd);
  },
});
