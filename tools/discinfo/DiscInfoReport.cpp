// JSON form of the disc model, the chapter list and the panel variables.
#include "tools/discinfo/DiscInfoReport.h"

#include "catalogue/Catalogue.h"
#include "disc/DvdDisc.h"
#include "platform/MemoryViews.h"
#include "tools/discinfo/Json.h"

namespace zentavo {

namespace {

// Each name is both the key looked up in the movie's values and the key written to the JSON; the
// array's order is the output order.
const char* const kPanel[] = {"_root.compression", "_root.tvsys",     "_root.aspect",
                              "_root.scan",        "_root.sourceRes", "_root.letter",
                              "_root.mode",        "_root.volume",    "_root.region"};

// Writes one chapter as an object with its pieces nested in it. A cell split over several pieces
// carries its duration on the first and 0 on the rest, so adding up the pieces counts each cell
// once.
void WriteChapter(JsonWriter& j, const CChapter& chapter) {
    j.BeginObject().Key("index").Int(chapter.index).Key("label").String(chapter.Label());
    j.Key("checkState").UInt(ChapterCheckState(chapter)).Key("pieces").BeginArray();
    for (const auto& p : chapter.pieces) {
        j.BeginObject()
            .Key("vobId")
            .UInt(p->vobId)
            .Key("cellId")
            .UInt(p->cellId)
            .Key("firstSector")
            .UInt(p->firstSector)
            .Key("lastSector")
            .UInt(p->lastSector)
            .Key("sectorCount")
            .UInt(p->sectorCount)
            .Key("duration")
            .Double(p->duration)
            .Key("selected")
            .Bool(p->selected)
            .EndObject();
    }
    j.EndArray().EndObject();
}

// Walks from the title set down to its chapters, closing each level before the next sibling opens.
// The angle totals are printed as stored, not summed here: until ComputeTotals() has filled them
// they come out as 0 and 0.0.
void WriteTitleSet(JsonWriter& j, const CTitleSet& ts) {
    const CVideoStream& v = ts.video;
    j.BeginObject().Key("number").Int(ts.number).Key("vobBytes").UInt(ts.totalVobBytes);
    j.Key("label").String(ts.Label());
    j.Key("video")
        .BeginObject()
        .Key("compression")
        .String(v.compression)
        .Key("tvSystem")
        .String(v.tvSystem)
        .Key("aspect")
        .String(v.aspectRatio)
        .Key("panScan")
        .String(v.panScan)
        .Key("resolution")
        .String(v.resolution)
        .Key("letterbox")
        .String(v.letterbox)
        .Key("source")
        .String(v.source)
        .EndObject();
    j.Key("chains").BeginArray();
    for (const auto& chain : v.chainEntries) {
        j.BeginObject().Key("number").Int(chain->number).Key("label").String(chain->Label());
        j.Key("angles").BeginArray();
        for (const auto& angle : chain->angles) {
            j.BeginObject().Key("index").Int(angle->index).Key("label").String(angle->Label());
            j.Key("totalSectors").UInt(angle->totalSectors);
            j.Key("totalDuration").Double(angle->totalDuration);
            j.Key("chapters").BeginArray();
            for (const auto& chapter : angle->chapters) WriteChapter(j, *chapter);
            j.EndArray().EndObject();
        }
        j.EndArray().EndObject();
    }
    j.EndArray().EndObject();
}

// Writes exactly one value, since the caller has already written its key. Angles are matched by
// address because chain numbers and angle indexes can repeat between title sets; the return leaves
// all three loops at the match, and without a match null is written.
void WriteSelection(JsonWriter& j, const CCatalogue& catalogue) {
    for (const auto& ts : catalogue.Disc().TitleSets())
        for (const auto& chain : ts->video.chainEntries)
            for (const auto& angle : chain->angles)
                if (angle.get() == catalogue.SelectedAngle()) {
                    j.BeginObject().Key("titleSet").Int(ts->number).Key("chain").Int(chain->number);
                    // Index 0 prints as angle 1 here, while the angle objects inside the title
                    // sets print the raw index.
                    j.Key("angle").Int(angle->index + 1).EndObject();
                    return;
                }
    j.Null();
}

}  // namespace

std::string DiscInfoJson(const CCatalogue& catalogue, const MemoryListView& list,
                         const MemoryMovieVariables& movie, const DiscInfoOutcome& outcome) {
    const CDvdDisc& disc = catalogue.Disc();
    JsonWriter j;
    j.BeginObject().Key("vmg");
    // The key is already out, so both branches must write a value; a null pointer becomes a JSON
    // null.
    if (const VmgInfo* vmg = disc.GetVmgInfo()) {
        j.BeginObject()
            .Key("regionMask")
            .UInt(vmg->regionMask)
            .Key("volumeCount")
            .UInt(vmg->volumeCount)
            .Key("volumeNumber")
            .UInt(vmg->volumeNumber)
            .EndObject();
    } else {
        j.Null();
    }
    j.Key("messages").BeginArray();
    for (const std::string& line : disc.Messages()) j.String(line);
    j.EndArray();
    j.Key("titleSets").BeginArray();
    for (const auto& ts : disc.TitleSets()) WriteTitleSet(j, *ts);
    j.EndArray();
    j.Key("treeFilled").Bool(outcome.treeFilled);
    j.Key("selected");
    WriteSelection(j, catalogue);
    j.Key("chapterRows").BeginArray();
    // The mask keeps the check state bits and the shift brings them down to a small number: masked
    // bits of 0x2000 print as 2.
    for (const auto& row : list.Rows())
        j.BeginObject()
            .Key("label")
            .String(row.text)
            .Key("checkState")
            .UInt((row.state & kCheckStateMask) >> 12)
            .EndObject();
    j.EndArray();
    j.Key("panel").BeginObject();
    const auto& values = movie.Values();
    for (const char* name : kPanel) {
        // A variable the movie was never given prints as an empty string, so the panel object has
        // the same keys for each disc.
        auto it = values.find(name);
        j.Key(name).String(it == values.end() ? "" : it->second);
    }
    j.EndObject();
    j.Key("invalidDirectory").Bool(outcome.invalidDirectory);
    j.EndObject();
    return j.Text();
}

}  // namespace zentavo
