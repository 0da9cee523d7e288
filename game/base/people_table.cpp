/*
 * Builds the table of person kinds from parsed data, with faults recorded on the values while
 * reading goes on. A lookup by name then scans the table in file order.
 */
#include "game/base/people_table.h"

namespace sky::game {

namespace {
// The order must match the choices passed in ReadPeopleTable, whose result indexes this array.
constexpr const char* kKinds[] = {"Fighter",          "Runner",   "Shooter",  "PoliceManStatic", "PoliceMan",
                                  "ShooterManStatic", "Gangster", "HeliEnemy"};
// Outfits of the rigged person (content/models/character_rig.h's count).
constexpr int kMaxOutfit = 11;
}  // namespace

PeopleTable ReadPeopleTable(const data::Value& root) {
  PeopleTable people;
  for (const data::Value& p : root["people"].List(1, 32)) {
    PersonSpec s;
    s.name = p["name"].Name();
    const int kind = p["kind"].Choice({kKinds[0], kKinds[1], kKinds[2], kKinds[3], kKinds[4], kKinds[5], kKinds[6],
                                       kKinds[7]});
    // A negative result means no listed kind was matched; the default "Runner" then stays.
    if (kind >= 0) s.kind = kKinds[kind];
    s.hp = p["hp"].Number(1, 10000);
    s.walkSpeed = p["walk_speed"].Number(0.2f, 5);
    s.stoppingDistance = p["stopping_distance"].NumberOr(0, 30, s.stoppingDistance);
    s.fightRange = p["fight_range"].NumberOr(0.3f, 5, s.fightRange);
    s.weapon = p["weapon"].TextOr("");
    // The default outfit 0 must go first, or a file list of 3 and 4 would give 0, 3 and 4.
    s.outfits.clear();
    for (const data::Value& o : p["outfits"].List(1, 16)) s.outfits.push_back(o.Integer(0, kMaxOutfit));
    // Puts outfit 0 back when nothing was read, so the list is never empty.
    if (s.outfits.empty()) s.outfits.push_back(0);
    const Vec2 h = p["height"].Pair(1.2f, 2.4f);
    s.minHeight = h.x;
    s.maxHeight = h.y;
    // Equal heights pass, which gives a kind of one fixed height.
    if (h.y < h.x) p["height"].Fail("runs from tall to short");
    s.mass = p["mass"].NumberOr(20, 200, s.mass);
    s.spawnWeight = p["spawn_weight"].IntegerOr(0, 100, 0);
    for (const PersonSpec& other : people)
      if (!s.name.empty() && other.name == s.name) p["name"].Fail("\"" + s.name + "\" is used twice");
    people.push_back(s);
  }
  return people;
}

PeopleTable MinimalPeopleTable() {
  PersonSpec one;
  one.name = "Civilian";
  // The default weight of 0 would keep the only kind from being drawn by the spawner.
  one.spawnWeight = 1;
  return {one};
}

// The pointer refers into the table itself, so it holds only while the table lives and is not
// resized.
const PersonSpec* FindPerson(const PeopleTable& people, const std::string& name) {
  for (const PersonSpec& p : people)
    if (p.name == name) return &p;
  return nullptr;
}

}  // namespace sky::game
