// Runs first, before the data file's loader: under node the data file sits beside arena.js,
// wherever the command runs from.
var Module = typeof Module !== 'undefined' ? Module : {};
if (typeof process === 'object' && typeof process.versions === 'object' && process.versions.node &&
    typeof window === 'undefined' && !Module['locateFile']) {
  Module['locateFile'] = function(file, prefix) { return (prefix || (__dirname + '/')) + file; };
}
