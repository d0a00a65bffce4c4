// What Start converts when the title of the tree is chosen: the part the views show, kept
// through a load of the same disc, worded on the status line, and found from the command line.
#include <gtest/gtest.h>

#include "base/Format.h"
#include "catalogue/Catalogue.h"
#include "disc/DvdDisc.h"
#include "tests/support/DiscHarness.h"
#include "tests/support/IfoBuilder.h"
#include "titles/PartChoice.h"

namespace zentavo {
namespace {

using test::VtsIfo;

// The fixture writes its files here and the tests load from here, so a second LoadFolder finds the
// same disc again.
constexpr const char* kDisc = "E:\\VIDEO_TS";

// Laid out as the ntsc sample disc: title set 1 with chains of 3 and 4 one-second chapters,
// title set 2 with one chain of 4 chapters over 5 cells, the most sectors of the disc.
class ChosenPartTest : public ::testing::Test, public test::DiscHarness {
  protected:
    // Files first, then the load, so a test body starts with a loaded disc. The chains have 3 x 10
    // = 30, 4 x 5 = 20 and 5 x 10 = 50 sectors, which makes title set 2 the main feature. In its
    // map {1, 2, 3, 5} chapter 3 covers cells 3 and 4.
    ChosenPartTest() {
        VtsIfo first;
        test::AddPlainChain(first, {1, 2, 3}, 3, 10);
        test::AddPlainChain(first, {1, 2, 3, 4}, 4, 5);
        VtsIfo second;
        test::AddPlainChain(second, {1, 2, 3, 5}, 5, 10);
        AddTitleSet(1, first);
        AddTitleSet(2, second);
        files.AddFile(std::string(kDisc) + "\\VIDEO_TS.IFO", test::VmgIfo(0xF5, 1, 1));
        catalogue.LoadFolder(kDisc);
    }
    void AddTitleSet(int n, VtsIfo ifo) {
        files.AddFile(Format("%s\\VTS_%02d_0.IFO", kDisc, n), ifo.Build());
        files.AddFile(Format("%s\\VTS_%02d_1.VOB", kDisc, n), std::uint64_t{2} << 20);
    }
    // The title set is matched by the start of its label, since the size follows the number; the
    // chain must match exactly. The result is the chain's first angle, so the chain found must
    // have one.
    TreeItem FindAngle(const std::string& set, const std::string& chain) const {
        for (const TreeItem root : tree.Children(kNoTreeItem)) {
            if (!tree.Find(root)->text.starts_with(set)) continue;
            for (const TreeItem item : tree.Children(root))
                if (tree.Find(item)->text == chain) return tree.Children(item).front();
        }
        return kNoTreeItem;
    }
    // Position 2 lies on the box. A click toggles, so this unticks only a row that is ticked;
    // called twice on a row it ticks it again. Rows count from 0, chapters from 1.
    void Untick(int row) { catalogue.OnChapterClick(row, 2); }
};

TEST_F(ChosenPartTest, TheLoadChoosesTheMainFeatureWithAllItsChapters) {
    // A part reads title set, chain, angle, chapters. The text names no program chain here because
    // title set 2 has only one; title set 1, with two, gets its chain named. Five cells of one
    // second give 0:00:05 for four chapters.
    EXPECT_EQ(catalogue.ChosenPart(), (DiscPart{2, 1, 1, {1, 2, 3, 4}}));
    EXPECT_EQ(catalogue.StartText(false), "Start converts the whole disc");
    EXPECT_EQ(catalogue.StartText(true), "Start converts Title 2, chapters 1\u20134 (0:00:05)");
}

TEST_F(ChosenPartTest, TheStatusLineFollowsTheTreeAndTheBoxes) {
    int heard = 0;
    catalogue.SetChangeHandler([&heard] { ++heard; });
    tree.SelectItem(FindAngle("Title 1", "Program Chain 2"));
    EXPECT_GE(heard, 1);
    // Rows 1 and 2 are chapters 2 and 3, which leaves 1 and 4: two seconds, and a list with a
    // comma instead of a range.
    Untick(1);
    Untick(2);
    EXPECT_EQ(catalogue.ChosenPart(), (DiscPart{1, 2, 1, {1, 4}}));
    EXPECT_EQ(catalogue.StartText(true),
              "Start converts Title 1, Program Chain 2, chapters 1, 4 (0:00:02)");
    const int before = heard;
    Untick(0);
    EXPECT_GT(heard, before);
    EXPECT_EQ(catalogue.StartText(true),
              "Start converts Title 1, Program Chain 2, chapter 4 (0:00:01)");
    EXPECT_EQ(catalogue.StartPart(true).part, (DiscPart{1, 2, 1, {4}}));
    Untick(3);
    // With no chapter ticked, the text on the status line is also the error that StartPart
    // returns, so the user reads the same reason in both places.
    EXPECT_EQ(catalogue.StartText(true), kTickAChapter);
    EXPECT_EQ(catalogue.StartPart(true).error, kTickAChapter);
    EXPECT_EQ(catalogue.StartPart(true).part, std::nullopt);
    // No part and no error together mean the whole disc. A caller must look at the error as well,
    // since a missing part alone does not tell this case from a refusal.
    EXPECT_EQ(catalogue.StartPart(false).part, std::nullopt);
    EXPECT_EQ(catalogue.StartPart(false).error, "");
    // The whole disc is converted whatever is ticked.
    EXPECT_EQ(catalogue.StartText(false), kStartsWholeDisc);
}

TEST_F(ChosenPartTest, TheTicksOutliveALoadOfTheSameDisc) {
    tree.SelectItem(FindAngle("Title 1", "Program Chain 1"));
    Untick(0);
    // The part is taken as a value before the reload, which puts the selection back to the main
    // feature with all its chapters. ChooseAgain then needs only these numbers to restore angle
    // and ticks.
    const std::optional<DiscPart> chosen = catalogue.ChosenPart();
    ASSERT_EQ(chosen, (DiscPart{1, 1, 1, {2, 3}}));

    catalogue.LoadFolder(kDisc);  // as Start does
    EXPECT_EQ(catalogue.ChosenPart(), (DiscPart{2, 1, 1, {1, 2, 3, 4}}));
    EXPECT_TRUE(catalogue.ChooseAgain(*chosen));
    EXPECT_EQ(catalogue.ChosenPart(), chosen);
    EXPECT_EQ(list.GetItemState(0, kCheckStateMask), StateImage(kEmptyBox));
    EXPECT_EQ(list.GetItemState(1, kCheckStateMask), StateImage(kTickedBox));

    // A part the disc does not hold leaves the load's own choice.
    EXPECT_FALSE(catalogue.ChooseAgain(DiscPart{1, 3, 1, {1}}));
    // Title set 1 has two chains and the disc two title sets, so chain 3 and set 3 do not exist. A
    // refused call must leave the selection alone: the part restored above still stands.
    EXPECT_FALSE(catalogue.ChooseAgain(DiscPart{3, 1, 1, {1}}));
    EXPECT_EQ(catalogue.ChosenPart(), chosen);
}

TEST_F(ChosenPartTest, NoDiscNoTextNoTitleNoPart) {
    tree.SelectItem(tree.Children(kNoTreeItem).front());  // a title set, not an angle
    EXPECT_EQ(catalogue.ChosenPart(), std::nullopt);
    EXPECT_EQ(catalogue.StartText(true), kChooseATitle);
    EXPECT_EQ(catalogue.StartPart(true).error, kChooseATitle);
    // Without a disc even the whole-disc choice has nothing to announce, so both texts are empty
    // rather than asking for a title.
    catalogue.Unload();
    EXPECT_EQ(catalogue.StartText(true), "");
    EXPECT_EQ(catalogue.StartText(false), "");
}

TEST_F(ChosenPartTest, TheCommandLineFindsItsPartByTitleNumber) {
    struct Case {
        const char* what;
        // The fields are title, first chapter, last chapter, angle and the main feature flag.
        // Titles are numbered through the chains of all title sets: 1 and 2 are the chains of set
        // 1, 3 is the chain of set 2, and 4 is out of range. Without a title, chapters refer to
        // the main feature.
        PartRequest request;
        std::optional<DiscPart> part;
        const char* error;
    };
    const Case cases[] = {
        {"nothing: the main feature", {}, DiscPart{2, 1, 1, {1, 2, 3, 4}}, ""},
        {"main feature",
         {std::nullopt, std::nullopt, std::nullopt, std::nullopt, true},
         DiscPart{2, 1, 1, {1, 2, 3, 4}},
         ""},
        {"title 1",
         {1, std::nullopt, std::nullopt, std::nullopt, false},
         DiscPart{1, 1, 1, {1, 2, 3}},
         ""},
        {"title 2 is title set 1's second chain",
         {2, std::nullopt, std::nullopt, std::nullopt, false},
         DiscPart{1, 2, 1, {1, 2, 3, 4}},
         ""},
        {"title 1, chapters 2-3", {1, 2, 3, std::nullopt, false}, DiscPart{1, 1, 1, {2, 3}}, ""},
        {"the main feature's chapter 4",
         {std::nullopt, 4, 4, std::nullopt, false},
         DiscPart{2, 1, 1, {4}},
         ""},
        {"angle 1", {3, std::nullopt, std::nullopt, 1, false}, DiscPart{2, 1, 1, {1, 2, 3, 4}}, ""},
        {"title 4",
         {4, std::nullopt, std::nullopt, std::nullopt, false},
         std::nullopt,
         "the disc has no title 4: it has 3"},
        {"chapter 4 of 3",
         {1, 3, 4, std::nullopt, false},
         std::nullopt,
         "the title has chapters 1 to 3, not 3 to 4"},
        {"angle 2 of 1",
         {1, std::nullopt, std::nullopt, 2, false},
         std::nullopt,
         "the title has no angle 2: it has 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The search works on the title sets alone, without the tree's selection. In these cases
        // either a part or an error comes back, not both.
        const PartFound found = FindPart(disc.TitleSets(), c.request);
        EXPECT_EQ(found.part, c.part);
        EXPECT_EQ(found.error, c.error);
    }
}

TEST(DiscPartText, TheOptionNamesThePartAndNothingElse) {
    const DiscPart part{2, 1, 3, {1, 2, 4}};
    // The fields are title set, chain, angle and the chapters, joined by commas; parsing must give
    // back the same part.
    EXPECT_EQ(PartOption(part), ":zentavo-part=2/1/3/1,2,4");
    EXPECT_EQ(ParsePartOption(PartOption(part)), part);
    // Refused are another option, missing or extra fields, a zero, repeated or falling chapters, a
    // non-digit, a trailing comma and a number too large to hold. One bad piece rejects the whole
    // option instead of yielding a shortened part.
    for (const char* bad :
         {":sout=#transcode{}", ":zentavo-part=", ":zentavo-part=2/1/1", ":zentavo-part=0/1/1/1",
          ":zentavo-part=1/1/1/2,2", ":zentavo-part=1/1/1/3,1", ":zentavo-part=1/1/x/1",
          ":zentavo-part=1/1/1/1,", ":zentavo-part=1/1/1/1/1", ":zentavo-part=1/1/1/99999999999"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(ParsePartOption(bad), std::nullopt);
    }
}

TEST(DiscPartText, ChaptersAndLengthsReadAsTheUserCountsThem) {
    EXPECT_EQ(ChapterRanges({}), "");
    EXPECT_EQ(ChapterRanges({3}), "3");
    EXPECT_EQ(ChapterRanges({1, 2}), "1\u20132");
    // Neighbouring numbers join into a run, even just two of them, and a gap starts a new entry: 1
    // to 3, then 5 alone, then 7 to 8.
    EXPECT_EQ(ChapterRanges({1, 2, 3, 5, 7, 8}), "1\u20133, 5, 7\u20138");
    EXPECT_EQ(ClockText(0), "0:00:00");
    // 2530.2 seconds are 42 x 60 = 2520 and 10.2 more. Fractions are dropped, not rounded, so 3.6
    // below reads as 3. Hours are not padded.
    EXPECT_EQ(ClockText(2530.2), "0:42:10");
    EXPECT_EQ(ClockText(3.6), "0:00:03");
    EXPECT_EQ(ClockText(36000), "10:00:00");
}

}  // namespace
}  // namespace zentavo
