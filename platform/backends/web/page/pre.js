// Runs inside the game's module before it starts: turns the page's address into the command
// line, mounts the data folder on IndexedDB and reads it in, fetches a scenario script from the
// site's own folder, and shows the game's log and exit status to the page as window.kestra
// ({log: [...lines], exitStatus: null until the run ends, problems: [...]}).
(function () {
  var page = (window.kestra = window.kestra || { log: [], exitStatus: null, problems: [] });
  var params = new URLSearchParams(window.location.search);
  var args = ["--content", "/content", "--data-dir", "/kestra-data"];
  var problem = function (text) {
    page.problems.push(text);
    page.log.push("[error] page: " + text);
    console.error(text);
  };
  var take = function (name, pattern, flag, what) {
    var value = params.get(name);
    if (value === null) return null;
    if (!pattern.test(value)) {
      problem("?" + name + "=" + value + " is not " + what);
      return null;
    }
    if (flag) args.push(flag, value);
    return value;
  };
  if (params.has("autoplay")) args.push("--autoplay");
  take("seed", /^[0-9]{1,19}$/, "--seed", "a whole number");
  take("ads", /^(none|simulated)$/, "--ads", "none or simulated");
  take("scene", /^[A-Za-z0-9_]{1,64}$/, "--scene", "a scene name");
  take("platform", /^(desktop|android)$/, "--platform", "desktop or android");
  var speed = take("speed", /^[0-9]{1,2}$/, null, "a number of frames from 1 to 64");
  if (speed !== null) Module.kestraSpeed = Math.min(64, Math.max(1, parseInt(speed, 10)));
  // A scenario script is a file of the site's scripts/ folder, named without any folder.
  var script = take("script", /^[A-Za-z0-9_][A-Za-z0-9_.-]{0,63}\.kes$/, null,
                    "the name of a .kes file of the site's scripts/ folder (no folders, no '..')");

  page.times = [];  // performance.now() of each line of the log
  var write = function (text) {
    page.log.push(text);
    page.times.push(performance.now());
    console.log(text);
  };
  Module.print = write;
  Module.printErr = write;
  // Read once by the module when it starts: changed in place from here on.
  Module.arguments = args;

  // One copy to IndexedDB at a time; `done` is called after a copy that started after the call.
  var busy = false, again = false, waiting = [], next = [];
  var copyOut = function () {
    busy = true;
    var these = waiting;
    waiting = [];
    FS.syncfs(false, function (err) {
      if (err) write("[error] storage: the data folder was not copied to IndexedDB (" + err + ")");
      busy = false;
      these.forEach(function (f) { f(); });
      if (again || waiting.length) {
        again = false;
        copyOut();
      }
    });
  };
  Module.kestraSync = function (done) {
    if (done) waiting.push(done);
    if (busy) {
      again = true;
      return;
    }
    copyOut();
  };
  Module.kestraExit = function (status) {
    page.exitStatus = status;
    window.dispatchEvent(new CustomEvent("kestra-exit", { detail: status }));
  };

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    if (page.problems.length) {
      // Refused before anything runs: the game says why and ends with a usage error.
      args.splice(0, args.length, "--page-problem");
      return;
    }
    FS.mkdir("/kestra-data");
    FS.mount(IDBFS, {}, "/kestra-data");
    addRunDependency("kestra-data");
    FS.syncfs(true, function (err) {
      if (err) write("[error] storage: the saved data could not be read from IndexedDB (" + err + ")");
      removeRunDependency("kestra-data");
    });
    if (script !== null) {
      addRunDependency("kestra-script");
      fetch(new URL("scripts/" + script, document.baseURI), { cache: "no-store" })
        .then(function (r) {
          if (!r.ok) throw new Error("HTTP " + r.status);
          return r.text();
        })
        .then(function (text) {
          FS.mkdir("/scripts");
          FS.writeFile("/scripts/" + script, text);
          args.push("--script", "/scripts/" + script);
        })
        .catch(function (e) {
          problem("the script scripts/" + script + " cannot be read (" + e.message + ")");
          args.splice(0, args.length, "--page-problem");
        })
        .finally(function () { removeRunDependency("kestra-script"); });
    }
  });
})();
