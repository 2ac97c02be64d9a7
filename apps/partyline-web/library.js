// JavaScript the game's C code calls into (linked with --js-library).
mergeInto(LibraryManager.library, {
  // SDL's audio for the web calls these helpers of Emscripten's; naming them as dependencies
  // links them in.
  partyline_web_link_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  partyline_web_link_helpers: function() {},
});
