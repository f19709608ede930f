/*
 * Reads the category nodes once into entries that carry a normalised name key, with an
 * id-to-position index and a count of children per parent id. find normalises the search text and
 * keeps each entry whose key contains it. It builds each hit's path by walking parent ids through
 * the index, then sorts the hits by path and cuts them at MaximumHits. A new load replaces all
 * three tables.
 */
#include "listing/CategorySearch.h"

#include <QSet>
#include <algorithm>

QString CategorySearch::normalise(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        // ASCII characters are only lowered, with no decomposition lookup.
        if (c.unicode() < 0x80) {
            result.append(c.toLower());
        } else if (c == QChar(0x00DF)) {
            result.append(QLatin1String("ss"));
        } else {
            // Letters with accents fall apart into the letter and its marks; the marks go.
            const QString parts = c.decomposition();
            // A character without a decomposition is kept as itself; "ö" decomposes into "o" and a
            // non-spacing diaeresis, and the diaeresis is dropped.
            for (const QChar part : parts.isEmpty() ? QString(c) : parts) {
                if (part.category() != QChar::Mark_NonSpacing)
                    result.append(part.toCaseFolded());
            }
        }
    }
    return result;
}

void CategorySearch::load(std::vector<Categories::Node> nodes)
{
    m_entries.clear();
    m_indexById.clear();
    m_childCount.clear();
    m_entries.reserve(nodes.size());
    for (Categories::Node &node : nodes) {
        // A duplicate id overwrites the earlier position, so parent lookups reach the last node
        // loaded with that id.
        m_indexById.insert(node.id, static_cast<int>(m_entries.size()));
        // find treats an id that never appears here as a parent as a leaf.
        ++m_childCount[node.parentId];
        QString key = normalise(node.name);
        m_entries.push_back({std::move(node), std::move(key)});
    }
    m_loaded = true;
}

bool CategorySearch::fillPath(const Entry &entry, Hit &hit) const
{
    QStringList names;
    QSet<QString> visited;
    const Entry *current = &entry;
    while (true) {
        // An id seen twice means the parent ids run in a circle, and the hit is dropped.
        if (visited.contains(current->node.id))
            return false;
        visited.insert(current->node.id);
        names.prepend(current->node.name);
        hit.idsFromTop.prepend(current->node.id);
        // A node whose parent is the no-category marker is at the top level and ends the walk.
        if (Categories::isNoCategory(current->node.parentId))
            break;
        const auto parent = m_indexById.constFind(current->node.parentId);
        if (parent == m_indexById.constEnd())
            return false;
        current = &m_entries[static_cast<size_t>(*parent)];
    }
    hit.path = names.join(QStringLiteral(" > "));
    return true;
}

std::vector<CategorySearch::Hit> CategorySearch::find(const QString &text) const
{
    const QString key = normalise(text.trimmed());
    std::vector<Hit> hits;
    // The length is measured after trimming and normalising; " ß " becomes "ss", which is two
    // characters and gives no hits.
    if (key.size() < MinimumLength)
        return hits;
    for (const Entry &entry : m_entries) {
        if (!entry.key.contains(key))
            continue;
        Hit hit{entry.node.id, {}, {}, !m_childCount.contains(entry.node.id)};
        if (fillPath(entry, hit))
            hits.push_back(std::move(hit));
    }
    // The hits are sorted before the cut, so the ones kept are the first by plain string order of
    // their paths.
    std::sort(hits.begin(), hits.end(), [](const Hit &a, const Hit &b) { return a.path < b.path; });
    if (hits.size() > static_cast<size_t>(MaximumHits))
        hits.resize(static_cast<size_t>(MaximumHits));
    return hits;
}
