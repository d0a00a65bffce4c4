// The program's side of a movie as the shared controls reach it: the host's "movie" object
// (get, set, fsCommand, variableChanged and the property map vars). The host sets "movie" on
// the engine's root context, where this singleton lives; qmllint cannot know a context
// property, so this is the one place that names it.
pragma Singleton
import QtQuick

QtObject {
    // The host's object, null where a movie runs without a host.
    // qmllint disable unqualified
    readonly property var context: typeof movie === "undefined" ? null : movie
    // qmllint enable unqualified

    // The variables for bindings: `text: Host.vars["_root.outputDir"] ?? ""`. A name never
    // set reads undefined.
    readonly property var vars: context ? context.vars : ({})

    // A variable as text, "" when never set.
    function get(name) {
        return context ? text(context.get(name)) : "";
    }
    function set(name, value) {
        if (context) context.set(name, String(value));
    }
    // Raises a command without arguments, as every button does.
    function send(command) {
        if (context) context.fsCommand(command, "");
    }
    function text(value) {
        return value === undefined || value === null ? "" : String(value);
    }
}
