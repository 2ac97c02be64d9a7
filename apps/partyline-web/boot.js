// Runs before the game's module starts (linked with --pre-js): the data folder in IndexedDB,
// written back after changes, and the start of the game once it has been read.
Module.partylineBoot = function(dataDir) {
  FS.mkdir(dataDir);
  FS.mount(IDBFS, {}, dataDir);
  var syncing = false;
  // IndexedDB is asynchronous: the game writes its files in memory, and this copies what
  // changed to the browser's store a second later, and whenever the page is hidden or left.
  Module.persistData = function(done) {
    if (syncing) {
      if (done) setTimeout(function() { Module.persistData(done); }, 50);
      return;
    }
    syncing = true;
    FS.syncfs(false, function(err) {
      syncing = false;
      if (err) console.warn("partyline: saving to IndexedDB failed", err);
      if (done) done(err);
    });
  };
  setInterval(function() { Module.persistData(); }, 1000);
  document.addEventListener("visibilitychange", function() {
    if (document.visibilityState === "hidden") Module.persistData();
  });
  window.addEventListener("pagehide", function() { Module.persistData(); });

  // The folder the page came from may hold deployment settings, as a native settings file.
  var settings = fetch("settings.json", {cache: "no-cache"})
      .then(function(r) { return r.ok ? r.text() : ""; })
      .catch(function() { return ""; });
  FS.syncfs(true, function(err) {
    if (err) console.warn("partyline: reading IndexedDB failed", err);
    settings.then(function(text) {
      var seed = Date.now();
      Module.ccall("partyline_start", null, ["number", "number", "string"],
                   [seed % 4294967296, Math.floor(seed / 4294967296), text]);
    });
  });
};
