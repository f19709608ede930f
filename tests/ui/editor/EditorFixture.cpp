/*
 * Builds, for each test, a temporary program directory whose database holds one seller, a
 * three-level category tree, listing durations and payment methods for auction house 11. SetUp
 * must run before session() or openEditor(), since both read what it wrote. openEditor() builds
 * the editor from session(), which takes its auction house through a second Database on the same
 * directory. Tests change the house with setHouse() before openEditor(), so the editor starts with
 * the changed row. differences() turns two drafts into text field by field, so a failing
 * comparison shows only the fields that differ.
 */
#include "tests/ui/editor/EditorFixture.h"

#include "store/MasterDataLists.h"
#include "store/Statement.h"

#include <QImage>

void EditorFixture::SetUp()
{
    db = std::make_unique<Database>(dir.path());
    db->open();
    // usern, password, uid and aukid here must match what session() sets, or the editor's session
    // would name a seller the database does not hold.
    Statement::run(*db, QStringLiteral("INSERT INTO user (usern, password, uid, plz, ort, aukid) "
                                       "VALUES ('verkaeufer', 'geheim', 'u77', '50667', 'Köln', 11)"));
    // The shop table is emptied so that tests add only the rows they want to it. addCategory()
    // writes to "categories" unless a table is given, so the tree below does not go into the shop
    // table.
    Statement::run(*db, QStringLiteral("DELETE FROM auctions_shop_cat"));
    // Parent "0" marks the two top categories. The deepest path is Antiquitäten & Kunst > Möbel >
    // Barock or Biedermeier, so a leaf sits at the third level.
    addCategory("1", "Antiquitäten & Kunst", "0");
    addCategory("2", "Briefmarken", "0");
    addCategory("10", "Möbel", "1");
    addCategory("11", "Gemälde", "1");
    addCategory("100", "Barock", "10");
    addCategory("101", "Biedermeier", "10");
    // Three plain durations and two shop durations. A durationIndex of 0 in a draft shows as "3
    // Tage", the first plain one inserted.
    addDuration(false, 3, "3 Tage");
    addDuration(false, 7, "7 Tage");
    addDuration(false, 10, "10 Tage");
    addDuration(true, 30, "30 Tage");
    addDuration(true, 90, "90 Tage");
    // Order matters: draft payment positions 0 and 2 stand for Überweisung and Barzahlung.
    addPayment("Überweisung");
    addPayment("Nachnahme");
    addPayment("Barzahlung");
}

void EditorFixture::TearDown()
{
    // The editor is destroyed before verify(), so any prompt it raises while closing is counted
    // against the scripted expectations.
    editor.reset();
    prompts.verify();
}

void EditorFixture::setHouse(const QString &column, const QVariant &value)
{
    // The column name is spliced in between backticks because a placeholder can only bind values,
    // not identifiers. It must be a real column of auktionshaus.
    Statement::run(*db, QStringLiteral("UPDATE auktionshaus SET `") + column + QStringLiteral("`=:v WHERE id=:id"),
                   {{QStringLiteral(":v"), value}, {QStringLiteral(":id"), House}});
}

void EditorFixture::addCategory(const QString &id, const QString &name, const QString &parent, const QString &table)
{
    // Only the shop table gets its ids and parents bound as integers. For example,
    // addCategory("100", "Barock", "10") into "categories" binds the strings "100" and "10", while
    // into auctions_shop_cat it binds 100 and 10.
    const bool integerIds = table == QLatin1String("auctions_shop_cat");
    Statement::run(*db,
                   QStringLiteral("INSERT INTO `") + table
                       + QStringLiteral("` (cat_id, cat_name, parent_id, aukid) VALUES (:id, :name, :parent, :house)"),
                   {{QStringLiteral(":id"), integerIds ? QVariant(id.toInt()) : QVariant(id)},
                    {QStringLiteral(":name"), name},
                    {QStringLiteral(":parent"), integerIds ? QVariant(parent.toInt()) : QVariant(parent)},
                    {QStringLiteral(":house"), House}});
}

void EditorFixture::addDuration(bool shop, int days, const QString &name)
{
    // The flag picks the table: true writes a shop duration to shop_einstelldauer, false a plain
    // one to einstelldauer.
    Statement::run(*db,
                   QStringLiteral("INSERT INTO ") + (shop ? QStringLiteral("shop_einstelldauer") : QStringLiteral("einstelldauer"))
                       + QStringLiteral(" (tage, bez, aukid) VALUES (:t, :b, :h)"),
                   {{QStringLiteral(":t"), days}, {QStringLiteral(":b"), name}, {QStringLiteral(":h"), House}});
}

void EditorFixture::addPayment(const QString &name)
{
    Statement::run(*db, QStringLiteral("INSERT INTO zahlungsmethoden (id, bez, aukid) VALUES (1, :b, :h)"),
                   {{QStringLiteral(":b"), name}, {QStringLiteral(":h"), House}});
}

AccountSession EditorFixture::session()
{
    AccountSession result;
    Database reader(dir.path());
    // The auction house is read from the test database rather than built by hand, so changes made
    // by setHouse() reach the editor. The dereference needs the house 11 row to exist.
    result.house = *MasterDataLists(reader, House).auctionHouse();
    // userID 1 and the credentials match the single user row inserted in SetUp.
    result.userID = 1;
    result.usern = QStringLiteral("verkaeufer");
    result.password = QStringLiteral("geheim");
    result.uid = QStringLiteral("u77");
    result.ProgramDir = dir.path();
    return result;
}

TForm8 &EditorFixture::openEditor()
{
    editor = std::make_unique<TForm8>(session());
    // NewListing is set between construction and show(), so it is already true when show() runs
    // the editor's set-up.
    editor->NewListing = true;
    editor->show();
    return *editor;
}

QString EditorFixture::writeJpeg(const QString &name, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // One solid colour is enough for a picture whose file only has to exist with a known width and
    // height.
    image.fill(QColor(200, 80, 40));
    const QString path = dir.file(name);
    image.save(path, "JPEG");
    return path;
}

QStringList EditorFixture::differences(const ListingDraft &first, const ListingDraft &second)
{
    // Each field becomes a name and its text, in one fixed order. The four extended costs are
    // joined with '/', the three pictures with '|' and the payment positions with ','.
    const auto text = [](const ListingDraft &d) {
        QStringList positions;
        for (int position : d.paymentPositions)
            positions << QString::number(position);
        return QList<std::pair<const char *, QString>>{{"auctionType", QString::number(d.auctionType)},
            {"title", d.title}, {"ownArticleNo", d.ownArticleNo}, {"postcode", d.postcode}, {"town", d.town},
            {"country", d.country}, {"startPrice", d.startPrice}, {"buyNowPrice", d.buyNowPrice},
            {"minPrice", d.minPrice}, {"quantity", d.quantity}, {"durationIndex", QString::number(d.durationIndex)},
            {"conditionIndex", QString::number(d.conditionIndex)}, {"taxIndex", QString::number(d.taxIndex)},
            {"repetitionIndex", QString::number(d.repetitionIndex)}, {"fsk18", QString::number(d.fsk18)},
            {"categoryId", d.categoryId}, {"bold", QString::number(d.bold)},
            {"topCategory", QString::number(d.topCategory)}, {"highlight", QString::number(d.highlight)},
            {"gallery", QString::number(d.gallery)}, {"frontPage", QString::number(d.frontPage)},
            {"buyerPays", QString::number(d.buyerPays)}, {"international", QString::number(d.international)},
            {"costsGiven", QString::number(d.costsGiven)}, {"shippingMethod", d.shippingMethod},
            {"shippingCost", d.shippingCost}, {"insuranceOption", d.insuranceOption},
            {"insuranceCost", d.insuranceCost},
            {"extendedCosts",
                d.extendedCosts[0] + QLatin1Char('/') + d.extendedCosts[1] + QLatin1Char('/') + d.extendedCosts[2]
                    + QLatin1Char('/') + d.extendedCosts[3]},
            {"paymentPositions", positions.join(QLatin1Char(','))},
            {"pictures", d.pictures[0] + QLatin1Char('|') + d.pictures[1] + QLatin1Char('|') + d.pictures[2]},
            {"description", d.description}, {"saveTarget", QString::number(d.saveTarget)}};
    };
    const auto a = text(first);
    const auto b = text(second);
    QStringList result;
    // Both lists come from the same lambda, so they have the same length and the same field at
    // each index. For example, titles "A" and "B" yield "title: A | B".
    for (int i = 0; i < a.size(); ++i) {
        if (a[i].second != b[i].second)
            result << QString::fromLatin1(a[i].first) + QStringLiteral(": ") + a[i].second + QStringLiteral(" | ")
                    + b[i].second;
    }
    return result;
}
