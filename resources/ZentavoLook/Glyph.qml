// The drawn glyphs of every window, in one tint on a transparent ground: "disc" (its hub in
// the hole colour), "burn" (a disc in flames), "gear", "play", "stop", "minimise", "close",
// "folder", "check" and "down" (a drop-down's arrow). Drawn, not loaded: the program folder
// holds no pictures, and a glyph stays sharp at every size.
import QtQuick
import "." as Look

Canvas {
    id: glyph
    property string kind
    property color tint: Look.Palette.text
    property color hole: Look.Palette.ground
    width: 24
    height: 24
    onTintChanged: requestPaint()
    onHoleChanged: requestPaint()
    onKindChanged: requestPaint()
    onPaint: {
        const ctx = getContext("2d");
        const w = width, h = height, cx = w / 2, cy = h / 2, r = Math.min(w, h) / 2;
        ctx.reset();
        ctx.fillRule = Qt.OddEvenFill;
        ctx.fillStyle = tint;
        ctx.strokeStyle = tint;
        ctx.lineCap = "round";
        ctx.lineJoin = "round";
        switch (kind) {
        case "disc":
            // Its face, a darker hub round the hole, two glints across the face.
            ctx.beginPath();
            ctx.arc(cx, cy, r - 0.5, 0, 2 * Math.PI, false);
            ctx.moveTo(cx + r * 0.17, cy);
            ctx.arc(cx, cy, r * 0.17, 0, 2 * Math.PI, false);
            ctx.fill();
            ctx.fillStyle = hole;
            ctx.globalAlpha = 0.3;
            ctx.beginPath();
            ctx.arc(cx, cy, r * 0.4, 0, 2 * Math.PI, false);
            ctx.moveTo(cx + r * 0.17, cy);
            ctx.arc(cx, cy, r * 0.17, 0, 2 * Math.PI, false);
            ctx.fill();
            ctx.fillStyle = Look.Palette.text;
            ctx.globalAlpha = 0.55;
            for (const a of [-2.35, 0.79]) {
                ctx.beginPath();
                ctx.arc(cx, cy, r * 0.86, a - 0.32, a + 0.32, false);
                ctx.arc(cx, cy, r * 0.5, a + 0.32, a - 0.32, true);
                ctx.closePath();
                ctx.fill();
            }
            ctx.globalAlpha = 1;
            break;
        case "burn":
            // A disc with a flame rising from its lower edge.
            ctx.globalAlpha = 0.85;
            ctx.beginPath();
            ctx.arc(cx, cy + r * 0.12, r * 0.82, 0, 2 * Math.PI, false);
            ctx.moveTo(cx + r * 0.16, cy + r * 0.12);
            ctx.arc(cx, cy + r * 0.12, r * 0.16, 0, 2 * Math.PI, false);
            ctx.fill();
            ctx.globalAlpha = 1;
            ctx.fillStyle = Look.Palette.flame;
            ctx.beginPath();
            ctx.moveTo(cx + r * 0.45, cy + r);
            ctx.bezierCurveTo(cx - r * 0.05, cy + r, cx - r * 0.05, cy + r * 0.35,
                              cx + r * 0.25, cy - r * 0.05);
            ctx.bezierCurveTo(cx + r * 0.3, cy + r * 0.25, cx + r * 0.45, cy + r * 0.3,
                              cx + r * 0.5, cy + r * 0.15);
            ctx.bezierCurveTo(cx + r * 0.55, cy - r * 0.35, cx + r * 0.75, cy - r * 0.7,
                              cx + r * 0.7, cy - r);
            ctx.bezierCurveTo(cx + r * 1.1, cy - r * 0.5, cx + r * 1.15, cy + r * 0.3,
                              cx + r * 0.98, cy + r * 0.6);
            ctx.bezierCurveTo(cx + r * 0.9, cy + r * 0.85, cx + r * 0.7, cy + r,
                              cx + r * 0.45, cy + r);
            ctx.closePath();
            ctx.fill();
            ctx.fillStyle = Look.Palette.yellowHigh;
            ctx.beginPath();
            ctx.moveTo(cx + r * 0.55, cy + r * 0.92);
            ctx.bezierCurveTo(cx + r * 0.3, cy + r * 0.9, cx + r * 0.3, cy + r * 0.5,
                              cx + r * 0.55, cy + r * 0.3);
            ctx.bezierCurveTo(cx + r * 0.6, cy + r * 0.5, cx + r * 0.72, cy + r * 0.45,
                              cx + r * 0.72, cy + r * 0.1);
            ctx.bezierCurveTo(cx + r * 0.95, cy + r * 0.4, cx + r * 0.9, cy + r * 0.9,
                              cx + r * 0.55, cy + r * 0.92);
            ctx.closePath();
            ctx.fill();
            break;
        case "gear": {
            const teeth = 8, outer = r - 0.5, inner = r * 0.72;
            ctx.beginPath();
            for (let i = 0; i < teeth * 4; ++i) {
                const a = (i / (teeth * 4)) * 2 * Math.PI - Math.PI / 2;
                const rr = (i % 4 === 0 || i % 4 === 1) ? outer : inner;
                const x = cx + rr * Math.cos(a), y = cy + rr * Math.sin(a);
                if (i === 0) ctx.moveTo(x, y); else ctx.lineTo(x, y);
            }
            ctx.closePath();
            ctx.moveTo(cx + r * 0.32, cy);
            ctx.arc(cx, cy, r * 0.32, 0, 2 * Math.PI, false);
            ctx.fill();
            break;
        }
        case "play":
            ctx.beginPath();
            ctx.moveTo(cx - r * 0.55, cy - r * 0.8);
            ctx.lineTo(cx + r * 0.85, cy);
            ctx.lineTo(cx - r * 0.55, cy + r * 0.8);
            ctx.closePath();
            ctx.fill();
            break;
        case "stop": {
            const s = r * 0.75;
            ctx.beginPath();
            ctx.roundedRect(cx - s, cy - s, 2 * s, 2 * s, r * 0.18, r * 0.18);
            ctx.fill();
            break;
        }
        case "minimise":
            ctx.lineWidth = 1.6;
            ctx.beginPath();
            ctx.moveTo(cx - r * 0.6, cy + r * 0.35);
            ctx.lineTo(cx + r * 0.6, cy + r * 0.35);
            ctx.stroke();
            break;
        case "close":
            ctx.lineWidth = 1.6;
            ctx.beginPath();
            ctx.moveTo(cx - r * 0.5, cy - r * 0.5);
            ctx.lineTo(cx + r * 0.5, cy + r * 0.5);
            ctx.moveTo(cx + r * 0.5, cy - r * 0.5);
            ctx.lineTo(cx - r * 0.5, cy + r * 0.5);
            ctx.stroke();
            break;
        case "folder":
            ctx.beginPath();
            ctx.moveTo(cx - r, cy - r * 0.55);
            ctx.lineTo(cx - r * 0.25, cy - r * 0.55);
            ctx.lineTo(cx - r * 0.05, cy - r * 0.3);
            ctx.lineTo(cx + r, cy - r * 0.3);
            ctx.lineTo(cx + r, cy + r * 0.7);
            ctx.lineTo(cx - r, cy + r * 0.7);
            ctx.closePath();
            ctx.fill();
            break;
        case "check":
            ctx.lineWidth = Math.max(1.5, r * 0.28);
            ctx.beginPath();
            ctx.moveTo(cx - r * 0.65, cy + r * 0.05);
            ctx.lineTo(cx - r * 0.15, cy + r * 0.55);
            ctx.lineTo(cx + r * 0.7, cy - r * 0.5);
            ctx.stroke();
            break;
        case "down":
            ctx.lineWidth = 1.6;
            ctx.beginPath();
            ctx.moveTo(cx - r * 0.55, cy - r * 0.25);
            ctx.lineTo(cx, cy + r * 0.3);
            ctx.lineTo(cx + r * 0.55, cy - r * 0.25);
            ctx.stroke();
            break;
        }
    }
}
