/*
 * Checks the plan with a hand-made table, a single purchase in flight, and random journals and
 * answers. Shop plays the shop over four fixed rows, and Apply plays the shop carrying out a plan
 * by writing it back to the journal. The random test joins them into plan, apply, plan again, with
 * the answers unchanged, so that a repeated grant would show up in the second round.
 */
#include "shop/purchase/store_reconciliation.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace Orvane {
namespace {

using Kind = TokenStep::Kind;
using Row = GameConfig::Game_ShopCfg;

Row MakeRow(int id, int payType, const char* product) {
    Row row;
    row.id = id;
    row.PayType = payType;
    row.IAPId = product;
    return row;
}

// A star pack, a second row selling the same product, a subscription and a kept pack.
const std::vector<Row>& Rows() {
    // Static, because the shop's row lookup hands out pointers into this list that the plan reads
    // later.
    static const std::vector<Row> rows = {MakeRow(5001, 9000, "p_stars"), MakeRow(5009, 9000, "p_stars"),
                                          MakeRow(4002, 9001, "p_noads"), MakeRow(10001, 9000, "p_pass")};
    return rows;
}

// The hinted row counts only if it sells the product; otherwise the first match in table order is
// used. For "p_stars", hint 5009 gives row 5009, while hint 0 or 4002 gives 5001. The set is
// copied into the callback, so a temporary may be passed.
ReconcileShop Shop(const std::set<int>& booked) {
    ReconcileShop shop;
    shop.rowFor = [](const std::string& product, int hint) -> const Row* {
        for (const Row& row : Rows())
            if (row.id == hint && row.IAPId == product) return &row;
        for (const Row& row : Rows())
            if (row.IAPId == product) return &row;
        return nullptr;
    };
    shop.booked = [booked](const Row& row) { return booked.contains(row.id); };
    return shop;
}

// Leaves purchase time and quantity at their defaults, so a test can see the store's time come
// through.
PurchaseTokenEntry Entry(const std::string& token, const std::string& product, int shopId, const char* state) {
    PurchaseTokenEntry e;
    e.token = token;
    e.productId = product;
    e.shopId = shopId;
    e.state = state;
    return e;
}

// The journal after the shop carried out the steps: what it granted, adopted or
// acknowledged is journalled granted and acknowledged.
void Apply(std::vector<PurchaseTokenEntry>& journal, const std::vector<TokenStep>& steps) {
    for (const TokenStep& step : steps) {
        // Keep is planned only for a token already journalled acknowledged, so there is nothing to
        // write.
        if (step.kind == Kind::Keep) continue;
        PurchaseTokenEntry* known = nullptr;
        for (auto& e : journal)
            if (e.token == step.entry.token) known = &e;
        // The pointer from emplace_back is used at once, since the next growth of the journal
        // could move the entries.
        if (known == nullptr) known = &journal.emplace_back(step.entry);
        known->state = PurchaseTokenEntry::kAcknowledged;
    }
}

TEST(StoreReconciliationTest, EachAnswerAndTheJournalDecideATokenOnce) {
    // The eight records of both answers give five steps: "t-nothing" has no row, the second
    // "t-new" joins the first, and the record without a token is skipped. The unacknowledged
    // record of "t-new" comes first and supplies its quantity.
    const std::vector<UnAckOrderBean> unacked = {{"t-new", "p_stars", 2}, {"t-granted", "p_stars", 1},
                                                 {"t-received", "p_stars", 1}, {"t-nothing", "p_unknown", 1}};
    const std::vector<PayInfo> owned = {{"p_noads", 1710054000000, 1, "t-sub"}, {"p_pass", 1710000000, 0, "t-old"},
                                        {"p_stars", 0, 2, "t-new"}, {"p_pass", 1710000000, 1, ""}};
    std::vector<PurchaseTokenEntry> journal = {Entry("t-granted", "p_stars", 5001, PurchaseTokenEntry::kGranted),
                                               Entry("t-received", "p_stars", 5009, PurchaseTokenEntry::kReceived),
                                               Entry("t-sub", "p_noads", 4002, PurchaseTokenEntry::kAcknowledged)};
    // Only row 10001 is booked. That makes the unjournalled "t-old" an adoption, while "t-new",
    // whose row 5001 is not booked and which is still unacknowledged, is a grant.
    const auto steps = PlanReconciliation(journal, StoreAnswers{owned, unacked}, Shop({10001}));
    const struct {
        const char* token;
        Kind kind;
        int shopId;
        int quantity;
    } expected[] = {{"t-new", Kind::Grant, 5001, 2},
                    {"t-granted", Kind::Acknowledge, 5001, 1},
                    {"t-received", Kind::Grant, 5009, 1},  // booked against the row it was bought from
                    {"t-sub", Kind::Keep, 4002, 1},
                    {"t-old", Kind::Adopt, 10001, 0}};  // booked by a version without the journal
    // Must stop the test on a mismatch, because the loop below indexes the expected table by step.
    ASSERT_EQ(steps.size(), std::size(expected));
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(expected[i].token);
        EXPECT_EQ(steps[i].entry.token, expected[i].token);
        EXPECT_EQ(steps[i].kind, expected[i].kind);
        EXPECT_EQ(steps[i].entry.shopId, expected[i].shopId);
        EXPECT_EQ(steps[i].entry.quantity, expected[i].quantity);
    }
    EXPECT_EQ(steps[3].entry.purchaseTime, 1710054000);  // milliseconds read as seconds
}

TEST(StoreReconciliationTest, APurchaseInFlightIsBookedAgainstItsOwnRow) {
    // The token stays empty, which marks the purchase as still in flight.
    PurchaseTokenEntry inFlight;
    inFlight.productId = "p_stars";
    inFlight.shopId = 5009;
    inFlight.state = PurchaseTokenEntry::kRequested;
    // The owned answer is absent here. Without the journal entry, "t1" would fall to row 5001, the
    // first that sells "p_stars"; the entry's hint makes it 5009.
    const auto steps = PlanReconciliation({inFlight}, StoreAnswers{std::nullopt, {{{"t1", "p_stars", 1}}}}, Shop({}));
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].kind, Kind::Grant);
    EXPECT_EQ(steps[0].entry.shopId, 5009);
}

// Reconciliation over random journals and answers, run twice as two starts would: no token
// is granted twice, nothing is granted that the store did not list, and a token journalled
// granted is never granted again.
TEST(StoreReconciliationTest, OverRandomInputsGrantsNeverExceedPurchases) {
    // No row sells "p_unknown", so its tokens must drop out of the plan.
    const char* products[] = {"p_stars", "p_noads", "p_pass", "p_unknown"};
    const char* states[] = {PurchaseTokenEntry::kReceived, PurchaseTokenEntry::kGranted,
                            PurchaseTokenEntry::kAcknowledged};
    for (unsigned seed = 0; seed < 2000; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // Each seed has its own generator, so the seed named in a failure is enough to replay it.
        std::mt19937 rng(seed);
        // Gives 0 to n - 1; n must be above zero.
        auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
        const int tokens = 1 + pick(8);
        std::vector<std::string> productOf;
        // The product is fixed per token, so both answers and the journal agree on what a token
        // bought.
        for (int t = 0; t < tokens; ++t) productOf.push_back(products[pick(4)]);
        auto token = [](int t) { return "tok" + std::to_string(t); };

        std::vector<PurchaseTokenEntry> journal;
        std::set<std::string> grantedBefore;
        for (int t = 0; t < tokens; ++t) {
            if (pick(2) == 0) continue;
            const char* state = states[pick(3)];
            // A hint of 5009 fits only "p_stars"; for the other products it must be ignored, as
            // must 0.
            journal.push_back(Entry(token(t), productOf[t], pick(2) == 0 ? 5009 : 0, state));
            // The conversion to std::string makes this compare the text and not the pointers.
            if (std::string(state) != PurchaseTokenEntry::kReceived) grantedBefore.insert(token(t));
        }
        // Adds none to two purchases in flight. Their row is drawn apart from their product, so
        // the hint may name a row that sells something else.
        for (int i = pick(3); i > 0; --i) {
            PurchaseTokenEntry inFlight = Entry("", products[pick(3)], Rows()[pick(4)].id, PurchaseTokenEntry::kRequested);
            journal.push_back(inFlight);
        }
        StoreAnswers answers;
        std::set<std::string> listed;
        // About one run in four leaves this answer absent, which differs from an empty list.
        if (pick(4) != 0) {
            answers.unacked.emplace();
            // Up to tokens + 2 records are drawn with repeats, so the same token can be listed
            // several times.
            for (int i = pick(tokens + 3); i > 0; --i) {
                const int t = pick(tokens);
                // The quantity runs from -1 to 3, which takes in zero and negative values.
                answers.unacked->push_back({token(t), productOf[t], pick(5) - 1});
                listed.insert(token(t));
            }
        }
        if (pick(4) != 0) {
            answers.owned.emplace();
            for (int i = pick(tokens + 3); i > 0; --i) {
                const int t = pick(tokens);
                answers.owned->push_back({productOf[t], 1710000000 + pick(1000), pick(4), token(t)});
                listed.insert(token(t));
            }
        }
        std::set<int> booked;
        for (const Row& row : Rows())
            if (pick(2) == 0) booked.insert(row.id);

        std::map<std::string, int> grants;
        // The answers and bookings stay the same for both starts; only the journal has moved on.
        // The second plan must therefore hold back grants from what the journal says alone.
        for (int start = 0; start < 2; ++start) {
            const auto steps = PlanReconciliation(journal, answers, Shop(booked));
            std::set<std::string> seen;
            for (const TokenStep& step : steps) {
                // The insertion reports false when the token was already in this plan.
                EXPECT_TRUE(seen.insert(step.entry.token).second) << "one step per token: " << step.entry.token;
                EXPECT_TRUE(listed.contains(step.entry.token)) << step.entry.token;
                EXPECT_NE(step.entry.productId, "p_unknown");
                if (step.kind == Kind::Grant) ++grants[step.entry.token];
            }
            Apply(journal, steps);
        }
        int total = 0;
        for (const auto& [t, n] : grants) {
            EXPECT_LE(n, 1) << t;
            EXPECT_FALSE(grantedBefore.contains(t)) << t;
            total += n;
        }
        // The set holds distinct tokens, so repeated records do not raise the limit.
        EXPECT_LE(total, static_cast<int>(listed.size()));
        // and nothing listed with a row is left out of the journal
        for (const std::string& t : listed) {
            // Recovers the index from the name: "tok5" gives 5, and so productOf[5].
            const int index = std::stoi(t.substr(3));
            if (productOf[static_cast<std::size_t>(index)] == "p_unknown") continue;
            // Grants, adoptions and acknowledgements are written as acknowledged and Keep already
            // was, so after two starts a listed token with a row can be in no other state.
            const bool journalled = std::any_of(journal.begin(), journal.end(), [&](const PurchaseTokenEntry& e) {
                return e.token == t && e.state == PurchaseTokenEntry::kAcknowledged;
            });
            EXPECT_TRUE(journalled) << t;
        }
        // Stops at the first failing seed, so that later ones do not bury its messages.
        if (HasFailure()) return;
    }
}

}  // namespace
}  // namespace Orvane
