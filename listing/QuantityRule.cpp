/*
 * Computes whether the quantity field is editable from the auction type's quantity kind, the
 * editor's house id and mehrfachFestpreis, starting from the current state. For fixed price it can
 * also force the text.
 */
#include "listing/QuantityRule.h"

namespace QuantityRule {

namespace {

State fixedPrice(int editorAukId, int mehrfach, State state)
{
    if (editorAukId == 1 || editorAukId == 2 || mehrfach == 2) {
        state.enabled = true;
    } else {
        state.enabled = false;
        if (mehrfach != 1)
            state.text = QStringLiteral("1");
    }
    // Any nonzero mehrfach ends enabled, so the field is disabled only when mehrfach is 0 and the
    // house is neither 1 nor 2: house 3 with mehrfach 0 gives a disabled field showing "1".
    if (mehrfach != 0)
        state.enabled = true;
    return state;
}

} // namespace

State apply(AuctionTypes::QuantityKind kind, int editorAukId, int mehrfachFestpreis, const State &current)
{
    State state = current;
    switch (kind) {
    case AuctionTypes::QuantityKind::FixedPrice:
        return fixedPrice(editorAukId, mehrfachFestpreis, state);
    case AuctionTypes::QuantityKind::Auction:
        // An auction leaves the text as it is and only sets whether it can be edited.
        state.enabled = !(editorAukId == 2 || mehrfachFestpreis == 2);
        return state;
    case AuctionTypes::QuantityKind::Unchanged:
        break;
    }
    return state;
}

} // namespace QuantityRule
