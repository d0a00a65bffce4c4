// A movie that does what a user does: switches the preview as the test asks, presses Start once
// the window has found its disc, and notes when the rip has completed.
import QtQuick

Item {
    Connections {
        target: movie
        function onVariableChanged(name, value) {
            if (name === "_root.progresstxt" && value === "Ripping Completed")
                movie.set("_test.completed", "1")
            if (name === "_root.region" && value !== "" && movie.get("_test.started") !== "1") {
                movie.set("_test.started", "1")
                movie.set("_root.preiview", movie.get("_test.preview") === "1" ? "true" : "false")
                movie.fsCommand("ID_FS_Start", "")
            }
        }
    }
}
