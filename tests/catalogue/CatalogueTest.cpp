// The title tree, the chapter list with its boxes, and the disc information panel.
#include <gtest/gtest.h>

#include "base/Format.h"
#include "catalogue/Catalogue.h"
#include "disc/DvdDisc.h"
#include "platform/MemoryViews.h"
#include "tests/support/DiscHarness.h"
#include "tests/support/FakeFileSystem.h"
#include "tests/support/FakeMessageBox.h"
#include "tests/support/IfoBuilder.h"

namespace zentavo {
namespace {

using test::VtsIfo;

// Files, catalogue, views and the recording movie come from the harness. A test first describes
// its title sets with AddTitleSet and then calls Load, because the catalogue is built from the
// files present at that moment.
class CatalogueTest : public ::testing::Test, public test::DiscHarness {
  protected:
    // The VOB is given as a size only, 2 << 20 bytes, which is where the "[2 MB]" in the tree
    // labels comes from. The number is padded to two digits, so set 2 becomes VTS_02_0.IFO.
    void AddTitleSet(int n, VtsIfo ifo) {
        files.AddFile(Format("E:\\VIDEO_TS\\VTS_%02d_0.IFO", n), ifo.Build());
        files.AddFile(Format("E:\\VIDEO_TS\\VTS_%02d_1.VOB", n), std::uint64_t{2} << 20);
    }
    // These arguments reappear on the panel: mask 0xF5 as region "2-4", and 2 and 1 as volume
    // "1/2".
    void Load() {
        files.AddFile("E:\\VIDEO_TS\\VIDEO_TS.IFO", test::VmgIfo(0xF5, 2, 1));
        catalogue.LoadFolder("E:\\VIDEO_TS");
    }
    // Ids are tried upwards from 1, to four times the item count so that gaps between ids do no
    // harm. With repeated labels such as "Program Chain 1" the lowest id wins; kNoTreeItem means
    // no match.
    TreeItem FindItem(const std::string& text) const {
        for (TreeItem id = 1; id <= tree.ItemCount() * 4; ++id)
            if (const auto* item = tree.Find(id); item && item->text == text) return id;
        return kNoTreeItem;
    }
    // The box is a state image number kept from bit 12 of the row's state upwards. After the
    // shift, 0 is no box, 1 an empty one, 2 a tick and 3 the grey tick of a partly selected
    // chapter.
    std::vector<std::uint32_t> Boxes() const {
        std::vector<std::uint32_t> out;
        for (const auto& row : list.Rows()) out.push_back((row.state & kCheckStateMask) >> 12);
        return out;
    }
    std::string Var(const std::string& name) { return movie.GetVariable(name); }
};

// The map holds the first cell of each chapter, so {1} with 2 cells is one chapter and {1, 2, 3}
// with 3 cells is three. The sectors are per cell. The default video byte shows as NTSC on the
// panel; 0x53 shows as PAL.
VtsIfo Plain(std::vector<std::uint8_t> map, int cells, std::uint32_t sectors,
             std::uint8_t video = 0x4C) {
    VtsIfo ifo;
    ifo.titleVideo = {video, 0x00};
    test::AddPlainChain(ifo, std::move(map), cells, sectors);
    return ifo;
}

// The sizes decide: title set 1 has 2 x 10 = 20 sectors, the first chain of set 2 has 3 x 50 = 150
// and its second chain 10. The winner is neither in the first set nor the last chain read, so
// picking by position would fail here.
TEST_F(CatalogueTest, TheLargestAngleIsSelectedAfterALoad) {
    AddTitleSet(1, Plain({1}, 2, 10));
    VtsIfo second = Plain({1, 2, 3}, 3, 50, 0x53);  // PAL
    test::AddPlainChain(second, {1}, 1, 10);
    AddTitleSet(2, second);
    Load();

    ASSERT_NE(catalogue.SelectedAngle(), nullptr);
    EXPECT_EQ(catalogue.SelectedTitleSet(), disc.TitleSets()[1].get());
    EXPECT_EQ(catalogue.SelectedAngle(),
              disc.TitleSets()[1]->video.chainEntries[0]->angles[0].get());
    EXPECT_EQ(tree.GetItemText(tree.GetSelectedItem()), "Angle 1 [00:00:03]");
    EXPECT_EQ(tree.GetItemText(tree.GetParentItem(tree.GetSelectedItem())), "Program Chain 1");

    // Tree shape, labels and images.
    const auto roots = tree.Children(kNoTreeItem);
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(tree.Find(roots[1])->text, "Title 2 [2 MB]");
    EXPECT_EQ(tree.Find(roots[1])->image, kFolderImage);
    const auto chains = tree.Children(roots[1]);
    ASSERT_EQ(chains.size(), 2u);
    EXPECT_EQ(tree.Find(chains[1])->image, kOpenFolderImage);
    EXPECT_EQ(tree.Find(tree.Children(chains[0])[0])->selectedImage, kCameraImage);

    // The list shows the chapters, all ticked, row 0 selected.
    ASSERT_EQ(list.GetItemCount(), 3);
    EXPECT_EQ(list.GetItemText(2), "Chapter 3");
    EXPECT_EQ(Boxes(), (std::vector<std::uint32_t>{2, 2, 2}));
    EXPECT_EQ(list.GetItemState(0, kRowSelected), kRowSelected);
    EXPECT_GE(list.AutoSizeCount(), 1);

    // The panel shows title set 2 and the disc.
    EXPECT_EQ(Var("_root.tvsys"), "PAL");
    EXPECT_EQ(Var("_root.mode"), "camera");
    EXPECT_EQ(Var("_root.volume"), "1/2");
    EXPECT_EQ(Var("_root.region"), "2-4");
    EXPECT_TRUE(box.shown.empty());
}

// Both angles come to 2 x 10 = 20 sectors. Only a strictly larger angle may replace the best so
// far; replacing on a tie would select title set 2.
TEST_F(CatalogueTest, AmongEqualAnglesTheFirstWins) {
    AddTitleSet(1, Plain({1}, 2, 10));
    AddTitleSet(2, Plain({1}, 2, 10));
    Load();
    EXPECT_EQ(catalogue.SelectedTitleSet(), disc.TitleSets()[0].get());
}

// Title set 2 is selected by the load, with 80 sectors against 20. The two sets differ in TV
// system, so the panel text tells which set's facts were sent last.
TEST_F(CatalogueTest, SelectingChainsAndTitleSets) {
    AddTitleSet(1, Plain({1}, 2, 10, 0x53));
    AddTitleSet(2, Plain({1, 2}, 2, 40));
    Load();
    EXPECT_EQ(Var("_root.tvsys"), "NTSC");

    // A chain item: no angle, its title set's facts.
    tree.SelectItem(FindItem("Program Chain 1"));  // the first one: title set 1's
    EXPECT_EQ(catalogue.SelectedAngle(), nullptr);
    EXPECT_EQ(catalogue.SelectedTitleSet(), disc.TitleSets()[0].get());
    EXPECT_EQ(list.GetItemCount(), 0);
    EXPECT_EQ(Var("_root.tvsys"), "PAL");

    // A title-set item: nothing selected, video facts untouched, disc facts sent again.
    movie.ClearHistory();
    tree.SelectItem(FindItem("Title 2 [2 MB]"));
    EXPECT_EQ(catalogue.SelectedTitleSet(), nullptr);
    EXPECT_EQ(Var("_root.tvsys"), "PAL");
    // The history was emptied just before the selection and is compared whole, so this also proves
    // that no video variable was sent, not merely that the old value is still there.
    EXPECT_EQ(movie.History(), (std::vector<std::pair<std::string, std::string>>{
                                   {"_root.volume", "1/2"}, {"_root.region", "2-4"}}));
}

// The second argument is the horizontal position in the row: 0 to 13 lies on the box and toggles
// it, 14 is the first position past it. The return value is 1 whether or not the click hit the
// box.
TEST_F(CatalogueTest, ClickingTheBoxToggleChapters) {
    AddTitleSet(1, Plain({1, 2, 3}, 3, 10));
    Load();
    ASSERT_EQ(Boxes(), (std::vector<std::uint32_t>{2, 2, 2}));

    EXPECT_EQ(catalogue.OnChapterClick(1, 5), 1);
    EXPECT_EQ(Boxes(), (std::vector<std::uint32_t>{2, 1, 2}));
    catalogue.OnChapterClick(1, 13);
    EXPECT_EQ(Boxes(), (std::vector<std::uint32_t>{2, 2, 2}));
    EXPECT_EQ(catalogue.OnChapterClick(1, 14), 1);  // outside the box area
    EXPECT_EQ(Boxes(), (std::vector<std::uint32_t>{2, 2, 2}));
    catalogue.OnChapterClick(-1, 2);  // on no row
    // The last row is 2, so this index is past the end and must be ignored just like -1.
    catalogue.OnChapterClick(7, 2);
    EXPECT_EQ(Boxes(), (std::vector<std::uint32_t>{2, 2, 2}));

    // A partly selected chapter shows a grey tick; a click empties it.
    catalogue.SelectedAngle()->chapters[0]->pieces.push_back(std::make_unique<CCell>(1));
    catalogue.SelectedAngle()->chapters[0]->pieces.back()->selected = false;
    catalogue.OnChapterClick(2, 0);  // rewrites every row's box
    EXPECT_EQ(Boxes(), (std::vector<std::uint32_t>{3, 2, 1}));
    catalogue.OnChapterClick(0, 0);
    EXPECT_EQ(Boxes(), (std::vector<std::uint32_t>{1, 2, 1}));

    // Moving away and back keeps the boxes; the totals stay as loaded.
    const TreeItem angle = tree.GetSelectedItem();
    // A chain item empties the list, and returning to the angle fills it anew. The boxes can
    // survive only because the ticks are stored in the pieces, not in the rows.
    tree.SelectItem(FindItem("Program Chain 1"));
    tree.SelectItem(angle);
    EXPECT_EQ(Boxes(), (std::vector<std::uint32_t>{1, 2, 1}));
    // Three cells of 10 sectors: neither the unticked chapters nor the piece added above changes
    // the sum.
    EXPECT_EQ(catalogue.SelectedAngle()->totalSectors, 30u);
}

TEST_F(CatalogueTest, AChapterWithoutPiecesHasNoBox) {
    VtsIfo ifo = Plain({1, 2}, 2, 10);
    ifo.addresses.pop_back();  // the second cell has no extent
    AddTitleSet(1, ifo);
    Load();
    // The chapter still gets its row, but with state image 0. The click below has no piece to
    // select and must not conjure up a box.
    EXPECT_EQ(Boxes(), (std::vector<std::uint32_t>{2, 0}));
    catalogue.OnChapterClick(1, 3);
    EXPECT_EQ(Boxes(), (std::vector<std::uint32_t>{2, 0}));
}

// A clear bit allows a region, and bit 0 stands for region 1. 0xF5 is 1111 0101 with bits 1 and 3
// clear, hence "2-4"; 0xFF allows none and gives an empty text.
TEST(DiscInfoPanel, Texts) {
    const std::pair<std::uint8_t, const char*> regions[] = {
        {0xFE, "1"}, {0xC0, "1-2-3-4-5-6"}, {0xF5, "2-4"}, {0x00, "1-2-3-4-5-6-7-8"}, {0xFF, ""}};
    for (const auto& [mask, text] : regions) EXPECT_EQ(RegionText(mask), text) << int{mask};
    EXPECT_EQ(VolumeText(1, 2), "1/2");
    EXPECT_EQ(VolumeText(65535, 1), "65535/1");
}

TEST_F(CatalogueTest, ClearingSendsEmptyTextsInOrder) {
    panel.ClearDiscInfo();
    const std::vector<std::string> names = {
        "_root.compression", "_root.tvsys", "_root.aspect", "_root.scan",   "_root.sourceRes",
        "_root.letter",      "_root.mode",  "_root.volume", "_root.region", "_root.discSource"};
    // The sizes must agree before the loop, which indexes the history by the positions of the
    // expected names. It also rules out any extra variable being sent.
    ASSERT_EQ(movie.History().size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(movie.History()[i].first, names[i]);
        EXPECT_EQ(movie.History()[i].second, "");
    }
}

}  // namespace
}  // namespace zentavo
