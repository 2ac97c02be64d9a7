// Runs before the game's module starts (linked with --pre-js): the data folder in IndexedDB,
// written back after changes, and the start of the game once it has been read. A page opened
// with ?replay=FILE (a recording on the same site) replays it instead, from a state of its own
// in memory: &pace=fast plays it as fast as the browser can, without drawing; else in real time.
Module.partylineBoot = function(dataDir) {
  // The folder the page came from may hold deployment settings, as a native settings file.
  var settings = fetch("settings.json", {cache: "no-cache"})
      .then(function(r) { return r.ok ? r.text() : ""; })
      .catch(function() { return ""; });
  var params = new URLSearchParams(window.location.search);
  if (params.has("replay")) return Module.partylineReplayFrom(params.get("replay"),
                                                              params.get("pace") === "fast",
                                                              settings);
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

  FS.syncfs(true, function(err) {
    if (err) console.warn("partyline: reading IndexedDB failed", err);
    settings.then(function(text) {
      var seed = Date.now();
      Module.ccall("partyline_start", null, ["number", "number", "string"],
                   [seed % 4294967296, Math.floor(seed / 4294967296), text]);
    });
  });
};

// Replays are read from the page's own site only: a recording is data for the game, and the
// page takes it from nowhere else.
Module.partylineReplayFrom = function(name, fast, settings) {
  var url;
  try {
    url = new URL(name, window.location.href);
  } catch (e) {
    url = null;
  }
  if (!url || url.origin !== window.location.origin) {
    Module.onGameFailed("the replay must be a file of this site, not " + JSON.stringify(name));
    return;
  }
  fetch(url.href, {cache: "no-cache"})
      .then(function(r) {
        if (!r.ok) throw new Error("HTTP " + r.status);
        return r.text();
      })
      .then(function(script) {
        return settings.then(function(text) {
          Module.ccall("partyline_replay", null, ["string", "number", "string"],
                       [script, fast ? 1 : 0, text]);
        });
      })
      .catch(function(e) {
        Module.onGameFailed("could not read the replay " + url.pathname + ": " + e.message);
      });
};
