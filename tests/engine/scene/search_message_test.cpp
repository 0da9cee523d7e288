// Finding objects and components (by type, tag, name, in the hierarchy) and named
// messages with their argument-typed handlers.
#include <gtest/gtest.h>

#include "tests/engine/scene/scene_fixture.h"
#include "tests/support/log_guard.h"

namespace sky::test {
namespace {

// Driver derives from Passenger, so a search for Passenger has to return drivers too. Nobody is
// never added to an object, which gives the search a type without a match.
class Passenger : public Component {};
class Driver : public Passenger {};
class Nobody : public Component {};

using Search = SceneTest;

TEST_F(Search, TypeSearchFindsDisabledComponentsOnShownObjectsOnly) {
  // Objects are made in the order hidden, seat, bus, row, driver, and the expected results below
  // follow that order.
  GameObject& hidden = Make("hidden");
  auto& inHidden = hidden.AddComponent<Passenger>();
  hidden.SetActive(false);
  GameObject& seat = Make("seat");
  auto& disabled = seat.AddComponent<Passenger>();
  disabled.setEnabled(false);
  GameObject& parentHidden = Make("bus");
  // The row's own active flag is never cleared, only its parent is switched off. It must still
  // drop out of the results, so the search has to go by the whole parent chain.
  auto& underHidden = Make("row", &parentHidden.transform()).AddComponent<Passenger>();
  parentHidden.SetActive(false);
  auto& driver = Make("driver").AddComponent<Driver>();

  EXPECT_EQ(scene->FindObjectOfType<Passenger>(), &disabled);
  EXPECT_EQ(scene->FindObjectsOfType<Passenger>(), (std::vector<Passenger*>{&disabled, &driver}));
  EXPECT_EQ(scene->FindObjectOfType<Driver>(), &driver);
  hidden.SetActive(true);
  EXPECT_EQ(scene->FindObjectOfType<Passenger>(), &inHidden);  // creation order
  parentHidden.SetActive(true);
  // With both hidden branches shown again the list is inHidden, disabled, underHidden, driver:
  // index 2 is the row's component and index 1 the disabled one.
  EXPECT_EQ(scene->FindObjectsOfType<Passenger>().size(), 4u);
  EXPECT_EQ(scene->FindObjectsOfType<Passenger>()[2], &underHidden);
  // A disabled component stays listed and can be switched back on from the search.
  scene->FindObjectsOfType<Passenger>()[1]->setEnabled(true);
  EXPECT_TRUE(disabled.enabled());
  EXPECT_EQ(scene->FindObjectOfType<Nobody>(), nullptr);
}

TEST_F(Search, ByTagAndByNameSkipHiddenObjects) {
  GameObject& a = Make("car");
  a.setTag("Vehicle");
  GameObject& b = Make("bike");
  b.setTag("Vehicle");
  GameObject& c = Make("boat");
  c.setTag("Vehicle");
  // The boat keeps its tag and name while hidden, so the searches below leave it out for its
  // active state alone.
  c.SetActive(false);
  EXPECT_EQ(scene->FindWithTag("Vehicle"), &a);
  EXPECT_EQ(scene->FindGameObjectsWithTag("Vehicle"), (std::vector<GameObject*>{&a, &b}));
  EXPECT_EQ(scene->FindWithTag("Player"), nullptr);
  EXPECT_TRUE(scene->FindGameObjectsWithTag("Player").empty());
  EXPECT_EQ(scene->FindObjectByName("bike"), &b);
  EXPECT_EQ(scene->FindObjectByName("boat"), nullptr);
  EXPECT_EQ(scene->FindObjectByName(""), nullptr);
  EXPECT_TRUE(a.CompareTag("Vehicle"));
  // This also makes a fourth object beside car, bike and boat, which counts in the total at the
  // end.
  EXPECT_EQ(Make("plain").tag(), "Untagged");
  a.SetActive(false);
  EXPECT_EQ(scene->FindWithTag("Vehicle"), &b);
  // Every live object, hidden ones included.
  EXPECT_EQ(scene->AllObjects().size(), 4u);
}

TEST_F(Search, InChildrenInParentAndOnTheObject) {
  // The tree is root with children a and b, and leaf under a. Only b is hidden.
  GameObject& root = Make("root");
  auto& rootPassenger = root.AddComponent<Passenger>();
  GameObject& a = Make("a", &root.transform());
  auto& aDriver = a.AddComponent<Driver>();
  GameObject& b = Make("b", &root.transform());
  auto& bPassenger = b.AddComponent<Passenger>();
  b.SetActive(false);
  GameObject& leaf = Make("leaf", &a.transform());

  EXPECT_EQ(root.GetComponentInChildren<Passenger>(), &rootPassenger);  // the object itself first
  EXPECT_EQ(root.GetComponentInChildren<Driver>(), &aDriver);
  EXPECT_EQ(root.GetComponentsInChildren<Passenger>(), (std::vector<Passenger*>{&rootPassenger, &aDriver}));
  // Passing true lets the hidden b in. It comes last because it was added to root after a.
  EXPECT_EQ(root.GetComponentsInChildren<Passenger>(true),
            (std::vector<Passenger*>{&rootPassenger, &aDriver, &bPassenger}));
  EXPECT_EQ(leaf.GetComponentInParent<Driver>(), &aDriver);
  EXPECT_EQ(leaf.GetComponentInParent<Passenger>(), &aDriver);  // nearest at or above
  // GetComponent looks at the leaf alone, so the driver one level up is not found.
  EXPECT_EQ(leaf.GetComponent<Passenger>(), nullptr);
  EXPECT_EQ(a.GetComponents<Passenger>().size(), 1u);
}

struct DamagePack {
  float damage = 0;
  int from = 0;
};

// Answers "ApplyDamage" with a pack or with a plain number, and "OnDead" with anything.
class Health : public Component {
 public:
  // Two handlers share the name "ApplyDamage" and differ only in argument type, so registering the
  // second must not replace the first. The label tells apart several Health components that write
  // to one journal.
  explicit Health(Journal& j, std::string label) : journal_(j), label_(std::move(label)) {
    OnMessage<DamagePack>("ApplyDamage", [this](const DamagePack& p) {
      // The cast drops the fraction, so a damage of 25 is written as "25" and not "25.000000".
      journal_.Add(label_ + ".pack " + std::to_string(static_cast<int>(p.damage)));
    });
    OnMessage<int>("ApplyDamage", [this](const int& n) { journal_.Add(label_ + ".int " + std::to_string(n)); });
    OnMessage("OnDead", [this] { journal_.Add(label_ + ".dead"); });
  }

 private:
  Journal& journal_;
  std::string label_;
};

using Messages = SceneTest;

TEST_F(Messages, PickTheHandlerByArgumentTypeAndReachEveryComponent) {
  GameObject& enemy = Make("enemy");
  enemy.AddComponent<Health>(journal, "body");
  auto& armour = enemy.AddComponent<Health>(journal, "armour");
  armour.setEnabled(false);  // disabled components still answer
  enemy.AddComponent<Passenger>();

  SendMessage(enemy, "ApplyDamage", DamagePack{25, 1});
  SendMessage(enemy, "ApplyDamage", 7);
  SendMessage(enemy, "OnDead");
  SendMessage(enemy, "OnDead", 3.5f);      // an any-argument handler takes any argument
  SendMessage(enemy, "NobodyListens", 1);  // no receiver is fine, and silent
  // Lines are grouped by send, and within a send they follow the order in which the components
  // were added. Four answered sends to two Health components make eight lines; the Passenger adds
  // none.
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"body.pack 25", "armour.pack 25", "body.int 7", "armour.int 7",
                                                     "body.dead", "armour.dead", "body.dead", "armour.dead"}));
  EXPECT_TRUE(warnings.empty());
}

// Takes "ApplyDamage" only as a float, as a hit from a gun sends it.
class FloatHealth : public Component {
 public:
  FloatHealth() {
    // The sum shows which sends got through: had the int 7 been converted to float, taken would
    // end at 9.5 instead of 2.5.
    OnMessage<float>("ApplyDamage", [this](const float& d) { taken += d; });
  }
  float taken = 0;
};

TEST_F(Messages, AnArgumentNoHandlerTakesIsAWarningNamingMessageObjectAndBothTypes) {
  ExpectLog(LogLevel::Warning, "SendMessage \"ApplyDamage\" to \"Cop\": no handler takes int (handlers take float)");
  // The text stops before the list of types, because Health registers two and their order in the
  // message is left open.
  ExpectLog(LogLevel::Warning, "SendMessage \"ApplyDamage\" to \"enemy\": no handler takes double (handlers take ");
  ExpectLog(LogLevel::Warning,
            "SendMessage \"ApplyDamage\" to \"Cop\": no handler takes no argument (handlers take float)");
  GameObject& cop = Make("Cop");
  auto& health = cop.AddComponent<FloatHealth>();
  SendMessage(cop, "ApplyDamage", 7);  // an int is not a float: nothing is taken
  SendMessage(cop, "ApplyDamage");
  SendMessage(cop, "ApplyDamage", 2.5f);
  EXPECT_EQ(health.taken, 2.5f);

  GameObject& enemy = Make("enemy");
  enemy.AddComponent<Health>(journal, "body");
  SendMessage(enemy, "ApplyDamage", 2.0);
  SendMessage(enemy, "OnDead", 2.0);  // an any-argument handler takes a double, no warning
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"body.dead"}));
  // Warnings arrive in send order: the int, the missing argument, then the double to the enemy.
  // That makes index 2 the one that must list both of Health's types.
  ASSERT_EQ(warnings.size(), 3u);  // one line per send
  EXPECT_NE(warnings[2].find("DamagePack"), std::string::npos) << warnings[2];
  // Either order of the two types passes: int last, as in ", int)", or int first, as in "take int,
  // ".
  EXPECT_TRUE(warnings[2].find(", int)") != std::string::npos || warnings[2].find("take int, ") != std::string::npos)
      << warnings[2];
}

TEST_F(Messages, ReachObjectsPendingDestructionButNotHiddenOnes) {
  GameObject& enemy = Make("enemy");
  enemy.AddComponent<Health>(journal, "e");
  // No frame runs between the destroy and the send, so the enemy is still pending and its
  // reference can be used.
  scene->Destroy(enemy);
  SendMessage(enemy, "OnDead");
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"e.dead"}));

  GameObject& pooled = Make("pooled");
  pooled.AddComponent<Health>(journal, "p");
  pooled.SetActive(false);
  // Unlike the disabled component in the earlier test, an inactive object keeps its handlers from
  // being called.
  SendMessage(pooled, "OnDead");
  EXPECT_EQ(journal.Count("p.dead"), 0);
  Frame();
}

}  // namespace
}  // namespace sky::test
