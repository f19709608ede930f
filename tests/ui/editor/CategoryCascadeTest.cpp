// The category cascade and the picture pictureSlots on a real database, without a window.

#include "tests/ui/editor/EditorFixture.h"

#include "listing/CategoryCascade.h"
#include "listing/PictureSlots.h"
#include "store/PictureFolder.h"

#include <QImageReader>

namespace {

// Builds on EditorFixture's database and House; names(level) lists the entry names at one level of
// the cascade.
class CategoryCascadeTest : public EditorFixture {
protected:
    QStringList names(int level) const
    {
        QStringList result;
        for (const Categories::Entry &entry : cascade->level(level).entries)
            result << entry.name;
        return result;
    }

    void SetUp() override
    {
        EditorFixture::SetUp();
        // Before each test the cascade is built on the fixture database and its first level
        // filled.
        cascade = std::make_unique<CategoryCascade>(*db, House);
        cascade->fillFirstLevel();
    }

    std::unique_ptr<CategoryCascade> cascade;
};

TEST_F(CategoryCascadeTest, FirstLevelIsSortedByName)
{
    EXPECT_EQ(names(0), (QStringList{"Antiquitäten & Kunst", "Briefmarken"}));
    EXPECT_TRUE(cascade->level(0).inUse);
    EXPECT_FALSE(cascade->level(1).inUse);
}

TEST_F(CategoryCascadeTest, ALeafAtTheFirstLevelIsChosenWithItsNameAsPath)
{
    // pick(level, index) chooses by list position: index 1 at level 0 is Briefmarken with id 2, a
    // leaf, so level 1 stays unused.
    cascade->pick(0, 1);
    EXPECT_EQ(cascade->chosenId(), QStringLiteral("2"));
    EXPECT_EQ(cascade->pathText(), QStringLiteral("Briefmarken"));
    EXPECT_FALSE(cascade->level(1).inUse);
}

TEST_F(CategoryCascadeTest, APickWithChildrenEmptiesTheChosenIdAndKeepsThePath)
{
    cascade->pick(0, 1);
    // Picking a category with children clears the chosen id.
    cascade->pick(0, 0);
    EXPECT_EQ(cascade->chosenId(), QString());
    EXPECT_EQ(names(1), (QStringList{"Gemälde", "Möbel"}));
    cascade->pick(1, 1);
    EXPECT_EQ(cascade->chosenId(), QString());
    // The path text still shows the last leaf chosen, Briefmarken, while the new pick is
    // unfinished.
    EXPECT_EQ(cascade->pathText(), QStringLiteral("Briefmarken"));
    EXPECT_EQ(names(2), (QStringList{"Barock", "Biedermeier"}));
}

TEST_F(CategoryCascadeTest, AThreeLevelPathJoinsTheNamesFromTheTop)
{
    // pickPath walks the ids from the top level down and returns true on success.
    ASSERT_TRUE(cascade->pickPath({"1", "10", "101"}));
    EXPECT_EQ(cascade->chosenId(), QStringLiteral("101"));
    EXPECT_EQ(cascade->pathText(), QStringLiteral("Antiquitäten & Kunst > Möbel > Biedermeier"));
    // BuildCategoryPath works for any id, independent of the current pick.
    EXPECT_EQ(cascade->BuildCategoryPath(QStringLiteral("100")).text, QStringLiteral("Antiquitäten & Kunst > Möbel > Barock"));
}

TEST_F(CategoryCascadeTest, PickingHigherUpClearsTheLevelsBelow)
{
    cascade->pickPath({"1", "10"});
    // Picking again at level 0 refills level 1 and leaves level 2 empty and unused.
    cascade->pick(0, 0);
    EXPECT_EQ(names(1), (QStringList{"Gemälde", "Möbel"}));
    EXPECT_TRUE(names(2).isEmpty());
    EXPECT_FALSE(cascade->level(2).inUse);
}

TEST_F(CategoryCascadeTest, MissingIdAndCycleEndTheWalkAlike)
{
    // 500 and 501 are each other's parent.
    addCategory("500", "Kreis A", "501");
    addCategory("501", "Kreis B", "500");
    // An unknown id (777) and a cycle (500) end alike: path "NICHT VORHANDEN!", chosen id "0" and
    // the missing notice raised. The notice is cleared before the next id.
    for (const QString &id : {QStringLiteral("777"), QStringLiteral("500")}) {
        cascade->setChosen(id);
        EXPECT_EQ(cascade->pathText(), QStringLiteral("NICHT VORHANDEN!")) << id.toStdString();
        EXPECT_EQ(cascade->chosenId(), QStringLiteral("0"));
        EXPECT_TRUE(cascade->missingNotice());
        cascade->clearMissingNotice();
    }
    // Id "0" yields an empty path.
    EXPECT_EQ(cascade->BuildCategoryPath(QStringLiteral("0")).text, QString());
}

TEST_F(CategoryCascadeTest, ASelfParentIsACycleToo)
{
    addCategory("600", "Selbst", "600");
    const CategoryCascade::Path path = cascade->BuildCategoryPath(QStringLiteral("600"));
    EXPECT_FALSE(path.exists);
    EXPECT_EQ(path.text, QStringLiteral("NICHT VORHANDEN!"));
}

TEST_F(CategoryCascadeTest, TheShopTreeComparesIntegerIds)
{
    // Both categories go into the shop table, with 70 as a child of 7.
    addCategory("7", "Laden", "0", QStringLiteral("auctions_shop_cat"));
    addCategory("70", "Regal", "7", QStringLiteral("auctions_shop_cat"));
    // Switching tables refills the first level from the shop tree.
    cascade->setTable(Categories::Table::AuctionsShop);
    EXPECT_EQ(names(0), (QStringList{"Laden"}));
    cascade->pick(0, 0);
    cascade->pick(1, 0);
    EXPECT_EQ(cascade->chosenId(), QStringLiteral("70"));
    EXPECT_EQ(cascade->pathText(), QStringLiteral("Laden > Regal"));
}

class PictureSlotsTest : public EditorFixture {};

TEST_F(PictureSlotsTest, SlotsFillAndEmptyInOrder)
{
    // A slot can only be chosen once all earlier slots are filled, and removed only once all later
    // slots are empty; an empty string means the action is allowed.
    PictureSlots pictureSlots;
    EXPECT_EQ(pictureSlots.refusalToChoose(2), QStringLiteral("Bitte wähle ersteinmal das 1. Bild aus"));
    EXPECT_EQ(pictureSlots.refusalToChoose(3), QStringLiteral("Bitte wähle ersteinmal das 1. bzw 2. Bild aus"));
    pictureSlots.set(1, QStringLiteral("/a.jpg"));
    // With only slot 1 filled, the refusal for slot 3 keeps the same text.
    EXPECT_EQ(pictureSlots.refusalToChoose(3), QStringLiteral("Bitte wähle ersteinmal das 1. bzw 2. Bild aus"));
    pictureSlots.set(2, QStringLiteral("/b.jpg"));
    pictureSlots.set(3, QStringLiteral("/c.jpg"));
    EXPECT_EQ(pictureSlots.refusalToRemove(1), QStringLiteral("Bitte lösche ersteinmal das 2. bzw 3. Bild!"));
    EXPECT_EQ(pictureSlots.refusalToRemove(2), QStringLiteral("Bitte lösche ersteinmal das 3. Bild!"));
    EXPECT_EQ(pictureSlots.refusalToRemove(3), QString());
    EXPECT_FALSE(pictureSlots.noPicturesNote());
}

TEST_F(PictureSlotsTest, StorePictureScalesToFourHundredPixelsHigh)
{
    PictureSlots pictureSlots;
    pictureSlots.set(1, writeJpeg(QStringLiteral("gross.jpg"), 1200, 1600));
    pictureSlots.set(2, writeJpeg(QStringLiteral("flach.jpg"), 800, 400));
    // The empty slot 3 stores nothing and returns an empty name.
    EXPECT_EQ(pictureSlots.StorePicture(QStringLiteral("save"), 3, 57, QStringLiteral("konto1"), dir.path()), QString());
    const QString first = pictureSlots.StorePicture(QStringLiteral("save"), 1, 57, QStringLiteral("konto1"), dir.path());
    const QString second = pictureSlots.StorePicture(QStringLiteral("save"), 2, 57, QStringLiteral("konto1"), dir.path());
    // Names follow prefix, slot, number and account joined by underscores, with .jpg.
    EXPECT_EQ(first, QStringLiteral("save1_57_konto1.jpg"));
    EXPECT_EQ(second, QStringLiteral("save2_57_konto1.jpg"));
    const PictureFolder folder(dir.path());
    // 1200×1600 is scaled to 400 high, giving 300×400; 800×400 is already 400 high and stays the
    // same.
    EXPECT_EQ(QImageReader(folder.filePath(first)).size(), QSize(300, 400));
    EXPECT_EQ(QImageReader(folder.filePath(second)).size(), QSize(800, 400));
    EXPECT_TRUE(folder.filePath(first).endsWith(QStringLiteral("/pictures/save1_57_konto1.jpg")));
}

TEST_F(PictureSlotsTest, TurnsApplyToPreviewAndStoredPictureAndStartAnewWithEachPicture)
{
    PictureSlots pictureSlots;
    pictureSlots.turn(1, 1);
    EXPECT_EQ(pictureSlots.turns(1), 0) << "an empty slot has nothing to turn";
    pictureSlots.set(1, writeJpeg(QStringLiteral("quer.jpg"), 1600, 1200));
    // The 1600×1200 picture turned an odd number of times stores as 300×400 with a 135×180
    // preview. An even number stores as 533×400 (1600·400/1200, truncated) with a 180×135 preview.
    // Turning -1 from 0 wraps round to 3.
    const struct {
        int turn, expectedTurns;
        QSize stored, preview;
    } steps[] = {
        {1, 1, {300, 400}, {135, 180}},
        {1, 2, {533, 400}, {180, 135}},
        {-1, 1, {300, 400}, {135, 180}},
        {-1, 0, {533, 400}, {180, 135}},
        {-1, 3, {300, 400}, {135, 180}},
    };
    const PictureFolder folder(dir.path());
    for (const auto &step : steps) {
        pictureSlots.turn(1, step.turn);
        EXPECT_EQ(pictureSlots.turns(1), step.expectedTurns);
        const QString name
            = pictureSlots.StorePicture(QStringLiteral("save"), 1, 58, QStringLiteral("konto1"), dir.path());
        EXPECT_EQ(QImageReader(folder.filePath(name)).size(), step.stored) << step.expectedTurns;
        const RgbImage preview = pictureSlots.preview(1, QSize(180, 180));
        EXPECT_EQ(QSize(preview.width(), preview.height()), step.preview) << step.expectedTurns;
    }
    // Setting a new picture resets the turns to 0.
    pictureSlots.set(1, writeJpeg(QStringLiteral("neu.jpg"), 1600, 1200));
    EXPECT_EQ(pictureSlots.turns(1), 0);
}

TEST_F(PictureSlotsTest, PictureFilesAreKnownByTheirContent)
{
    // Recognition goes by content rather than extension: a JPEG named .png counts as a picture, a
    // text file named .jpg does not, and neither does a missing file.
    const QString jpeg = writeJpeg(QStringLiteral("foto.png"), 64, 48);
    QFile text(dir.path() + QStringLiteral("/brief.jpg"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("Sehr geehrte Damen und Herren");
    text.close();
    EXPECT_TRUE(PictureSlots::isPictureFile(jpeg));
    EXPECT_FALSE(PictureSlots::isPictureFile(text.fileName()));
    EXPECT_FALSE(PictureSlots::isPictureFile(dir.path() + QStringLiteral("/fehlt.jpg")));
}

} // namespace
