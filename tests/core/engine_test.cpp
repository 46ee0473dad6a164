// The engine's frame model: phase and creation order, alarms, create and
// destroy, handles, counting by kind, and scene changes.

#include "core/game.h"
#include "core/random.h"
#include "tests/support/headless_game.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using core::Instance;
using core::InstanceId;
using core::Kind;

// A kind that logs what its handlers do, into a log the test owns.
struct Logger : public core::KindOf<Logger, Instance, "Logger"> {

    std::vector<std::string>* log = nullptr;
    std::string name;
    std::function<void(Logger&, const char* phase)> hook;

    void note(const char* phase) {
        if (log) log->push_back(name + ":" + phase);
        if (hook) hook(*this, phase);
    }
    void onEarlyUpdate() override { note("early"); }
    void onAlarm(int a) override { note(("alarm" + std::to_string(a)).c_str()); }
    void onKeyDown(int) override { note("keydown"); }
    void onKeyUp(int) override { note("keyup"); }
    void onUpdate() override { note("update"); }
    void onLateUpdate() override { note("late"); }
    void onBackDraw() override { note("back"); }
    void onDraw() override { note("draw"); }
    void onFrontDraw() override { note("front"); }
    void onOverlayDraw() override { note("overlay"); }
    void onOverlayFrontDraw() override { note("overlayfront"); }
    void onDestroy() override { note("destroy"); }
};

struct ChildLogger : public core::KindOf<ChildLogger, Logger, "ChildLogger"> {
};

struct Other : public core::KindOf<Other, Instance, "Other"> {
    int created = 0;
    void onCreate() override { created = 7; }
};

class Engine : public ::testing::Test {
protected:
    void SetUp() override { h.start(); }

    Logger& make(const std::string& name) {
        Logger& l = h.world().create<Logger>(0, 0);
        l.log = &log;
        l.name = name;
        return l;
    }
    // Entries of the log for one phase only.
    std::vector<std::string> only(const std::string& phase) const {
        std::vector<std::string> out;
        for (const auto& e : log)
            if (e.ends_with(":" + phase)) out.push_back(e);
        return out;
    }
    std::vector<std::string> log;
    test::HeadlessGame h;
};

TEST_F(Engine, PhasesRunInOrderAndInstancesInCreationOrder) {
    make("a");
    make("b");
    h.input.key(65);
    h.run();
    const std::vector<std::string> expected{
        "a:early",  "b:early",  "a:keydown", "b:keydown", "a:update",  "b:update",       "a:late",
        "b:late",   "a:back",   "b:back",    "a:draw",    "b:draw",    "a:front",        "b:front",
        "a:overlay", "b:overlay", "a:overlayfront", "b:overlayfront"};
    EXPECT_EQ(log, expected);
    log.clear();
    h.run();
    EXPECT_EQ(only("keyup"), (std::vector<std::string>{"a:keyup", "b:keyup"}));
}

TEST_F(Engine, InstanceCreatedDuringAPhaseRunsLaterInThatPhase) {
    Logger& a = make("a");
    make("b");
    a.hook = [this](Logger&, const char* phase) {
        if (std::string(phase) == "update" && h.world().count<Logger>() == 2) make("c");
    };
    h.run();
    EXPECT_EQ(only("update"), (std::vector<std::string>{"a:update", "b:update", "c:update"}));
    EXPECT_EQ(only("early"), (std::vector<std::string>{"a:early", "b:early"}));
}

// An alarm set to k in frame f runs in the alarm phase of frame f + k, whichever
// phase set it.
struct AlarmCase {
    const char* phase;
    int frames;
    friend void PrintTo(const AlarmCase& c, std::ostream* os) { *os << c.phase << " " << c.frames; }
};

class AlarmRule : public Engine, public ::testing::WithParamInterface<AlarmCase> {};

TEST_P(AlarmRule, RunsKFramesLater) {
    const AlarmCase c = GetParam();
    Logger& a = make("a");
    long setIn = 0;
    std::vector<long> ranIn;
    a.hook = [&](Logger& self, const char* phase) {
        const std::string p = phase;
        if (p == c.phase && setIn == 0) {
            setIn = h.game.frame();
            self.setAlarm(0, c.frames);
        }
        if (p == "alarm0") ranIn.push_back(h.game.frame());
    };
    h.run(c.frames + 3);
    ASSERT_EQ(ranIn.size(), 1u);
    EXPECT_EQ(ranIn[0], setIn + c.frames);
}

INSTANTIATE_TEST_SUITE_P(EveryPhase, AlarmRule,
                         ::testing::Values(AlarmCase{"early", 1}, AlarmCase{"early", 5}, AlarmCase{"update", 3},
                                           AlarmCase{"late", 1}, AlarmCase{"draw", 2}, AlarmCase{"overlayfront", 4}),
                         [](const ::testing::TestParamInfo<AlarmCase>& info) {
                             return std::string(info.param.phase) + "_" + std::to_string(info.param.frames);
                         });

TEST_F(Engine, AlarmSetAgainRestartsAndZeroOrLessIsIdle) {
    Logger& a = make("a");
    std::vector<long> ran;
    a.hook = [&](Logger&, const char* phase) {
        if (std::string(phase) == "alarm1") ran.push_back(h.game.frame());
    };
    a.setAlarm(1, 5); // after frame 0: would run in frame 5
    h.run(3);         // frames 1 to 3
    a.setAlarm(1, 5); // restarted after frame 3: runs in frame 8 instead
    h.run(10);
    EXPECT_EQ(ran, (std::vector<long>{8}));
    a.setAlarm(2, 0);
    a.setAlarm(3, -4);
    a.setAlarm(5, 50); // keeps the instance armed meanwhile
    a.setAlarm(4, 3);  // set, then stopped before it runs
    a.setAlarm(4, 0);
    h.run(5);
    EXPECT_EQ(only("alarm2").size() + only("alarm3").size() + only("alarm4").size(), 0u);
    EXPECT_EQ(a.alarm(2), 0);
    EXPECT_EQ(a.alarm(4), 0);
    Logger& never = make("never"); // has never set an alarm
    h.run(2);
    EXPECT_EQ(never.alarm(0), 0);
}

TEST_F(Engine, AlarmSetDuringTheAlarmPhaseWaitsForTheNextFrame) {
    // b's alarm handler sets a's alarm 0 to 1 after a's turn in the same phase,
    // and a re-arms itself from its own alarm: both run in the next frame.
    Logger& a = make("a");
    Logger& b = make("b");
    std::vector<std::string> ran;
    a.hook = [&](Logger& self, const char* phase) {
        if (std::string(phase) == "alarm0") {
            ran.push_back("a@" + std::to_string(h.game.frame()));
            if (ran.size() < 3) self.setAlarm(0, 1);
        }
    };
    b.hook = [&](Logger&, const char* phase) {
        if (std::string(phase) == "alarm0") {
            ran.push_back("b@" + std::to_string(h.game.frame()));
            a.setAlarm(0, 1);
        }
    };
    const long now = h.game.frame();
    b.setAlarm(0, 1);
    h.run(4);
    EXPECT_EQ(ran, (std::vector<std::string>{"b@" + std::to_string(now + 1), "a@" + std::to_string(now + 2),
                                             "a@" + std::to_string(now + 3)}));
}

// The alarm phase visits only the armed instances, which it keeps in creation
// order whatever the order they were armed in; the destroyed leave it.
TEST_F(Engine, AlarmsRunInCreationOrderWhateverTheOrderTheyWereSetIn) {
    Logger& a = make("a");
    Logger& b = make("b");
    Logger& c = make("c");
    for (Logger* l : {&c, &a, &b}) l->setAlarm(3, 2);
    b.setAlarm(4, 1);
    b.destroy();
    h.run(3);
    EXPECT_EQ(only("alarm3"), (std::vector<std::string>{"a:alarm3", "c:alarm3"}));
    EXPECT_TRUE(only("alarm4").empty());
    c.setAlarm(3, 1);
    a.setAlarm(3, 1);
    h.run(1);
    EXPECT_EQ(only("alarm3"), (std::vector<std::string>{"a:alarm3", "c:alarm3", "a:alarm3", "c:alarm3"}));
}

TEST_F(Engine, CreateRunsAtOnceAndCreatorOverridesIt) {
    Other& o = h.world().create<Other>(10, 20);
    EXPECT_EQ(o.created, 7);
    o.created = 3;
    EXPECT_EQ(o.created, 3);
    EXPECT_EQ(o.x, 10);
    EXPECT_EQ(o.y, 20);
}

TEST_F(Engine, DestroyedInstanceTakesPartInNothingAndItsHandleGoesStale) {
    Logger& a = make("a");
    Logger& b = make("b");
    const InstanceId ida = a.id();
    b.hook = [&](Logger&, const char* phase) {
        if (std::string(phase) == "early") {
            h.world().destroy(ida);
            h.world().destroy(ida); // again: nothing
        }
    };
    a.setAlarm(0, 1);
    h.run();
    EXPECT_EQ(only("destroy"), (std::vector<std::string>{"a:destroy"}));
    EXPECT_TRUE(only("alarm0").empty());
    EXPECT_EQ(only("update"), (std::vector<std::string>{"b:update"}));
    EXPECT_EQ(h.world().get(ida), nullptr);
    EXPECT_EQ(h.world().find<Logger>(ida), nullptr);
    EXPECT_EQ(h.world().count<Logger>(), 1u);
    // The slot is reused, but the old handle still names nothing.
    Logger& c = make("c");
    EXPECT_NE(c.id(), ida);
    EXPECT_EQ(h.world().get(ida), nullptr);
}

TEST_F(Engine, HandlesNeverEqualTheNoInstanceStartValues) {
    for (int i = 0; i < 2000; ++i) {
        Other& o = h.world().create<Other>(0, 0);
        EXPECT_NE(o.id().raw(), 0u);
        EXPECT_NE(o.id().raw(), 1010u);
        if (i % 2) o.destroy();
    }
    EXPECT_EQ(h.world().get(InstanceId{1010}), nullptr);
    EXPECT_EQ(h.world().get(InstanceId{0}), nullptr);
}

TEST_F(Engine, CountingAKindIncludesKindsBuiltOnIt) {
    make("a");
    h.world().create<ChildLogger>(0, 0);
    h.world().create<ChildLogger>(0, 0).destroy();
    h.world().create<Other>(0, 0);
    EXPECT_EQ(h.world().count<Logger>(), 2u);
    EXPECT_EQ(h.world().count<ChildLogger>(), 1u);
    EXPECT_EQ(h.world().count<Other>(), 1u);
    int visited = 0;
    h.world().forEach<Logger>([&](Logger&) { ++visited; });
    EXPECT_EQ(visited, 2);
}

// The listed kinds keep creation order and pass the destroyed (not yet
// swept) too; the match takes kinds built on the kind, marking those of the
// marked kind.
TEST_F(Engine, TheListedKindsTellEveryInstanceOfTheKind) {
    make("before");
    Logger& first = make("first");
    h.world().create<Other>(0, 0);
    ChildLogger& child = h.world().create<ChildLogger>(0, 0);
    Logger& gone = make("gone");
    gone.destroy();
    const core::World::KindMatch match = h.world().kindMatch<Logger, ChildLogger>();
    const std::span<const std::uint16_t> kinds = h.world().listedKinds();
    ASSERT_EQ(kinds.size(), h.world().listedCount());
    std::vector<std::pair<const Instance*, bool>> listed;
    for (std::size_t at = h.world().listedIndexOf(first); at < kinds.size(); ++at)
        if (match[kinds[at]] != 0) listed.emplace_back(&h.world().listedAt(at), match[kinds[at]] == 2);
    EXPECT_EQ(listed, (std::vector<std::pair<const Instance*, bool>>{{&first, false}, {&child, true}, {&gone, false}}));
    EXPECT_EQ(kinds[h.world().listedIndexOf(child)], h.world().kindSlotOf<ChildLogger>());
}

// The sweep at the end of a frame drops the destroyed from the walks' lists
// wherever they stand (the first listed, the last, several apart) and keeps
// the rest in creation order, each with its kind beside it.
TEST_F(Engine, TheSweepDropsTheDestroyedAndKeepsTheOrder) {
    std::vector<Instance*> made;
    for (int i = 0; i < 12; ++i)
        made.push_back(i % 3 == 0 ? static_cast<Instance*>(&h.world().create<Other>(0, 0)) : &make(std::to_string(i)));
    const auto listedFromFirst = [&] {
        std::vector<Instance*> listed;
        const std::span<const std::uint16_t> kinds = h.world().listedKinds();
        for (std::size_t at = h.world().listedIndexOf(*made.front()); at < h.world().listedCount(); ++at) {
            Instance& instance = const_cast<Instance&>(h.world().listedAt(at));
            const bool other = instance.kind() == Other::kKind;
            EXPECT_EQ(kinds[at], other ? h.world().kindSlotOf<Other>() : h.world().kindSlotOf<Logger>());
            listed.push_back(&instance);
        }
        return listed;
    };
    const std::vector<std::vector<int>> rounds{{4, 9}, {1}, {11, 5, 6}};
    for (const std::vector<int>& doomed : rounds) {
        for (const int i : doomed) made[static_cast<std::size_t>(i)]->destroy();
        std::erase_if(made, [](const Instance* i) { return !i->alive(); });
        h.run(1);
        EXPECT_EQ(listedFromFirst(), made);
    }
    made.front()->destroy();
    made.erase(made.begin());
    h.run(1);
    EXPECT_EQ(listedFromFirst(), made);
}

// Whatever reads the listed walks' lists on other threads (the gravity
// batch's pieces) hears from the world first whenever they are about to be
// rewritten or moved: before the position sync, before a sweep that drops
// an instance, and before a list outgrows its room.
struct ListWatch : core::WorldScratch {
    std::vector<core::ListsChange> told;
    void listsChange(core::World&, core::ListsChange change) override { told.push_back(change); }
};

TEST(EngineLists, TheScratchIsToldBeforeTheListsChange) {
    test::HeadlessGame h;
    h.startInBareScene();
    h.world().createPhysics({.pixelsPerMetre = 32, .gravity = {0, 0}, .iterations = 20, .updatesPerSecond = 120,
                             .framesPerSecond = 30});
    using enum core::ListsChange;
    ListWatch& watch = h.world().scratch<ListWatch>();
    h.run(1); // the bare scene's own instances are swept
    watch.told.clear();
    h.run(1);
    EXPECT_EQ(watch.told, std::vector{Rewrite}); // the sync; nothing to sweep
    h.world().create<Other>(0, 0).destroy();
    h.run(1);
    EXPECT_EQ(watch.told, (std::vector{Rewrite, Rewrite, Compact}));
    int moves = 0;
    for (int i = 0; i < 5000; ++i) {
        const auto* before = h.world().syncedBodies().data();
        watch.told.clear();
        h.world().create<Other>(0, 0);
        if (h.world().syncedBodies().data() == before) continue;
        ++moves;
        EXPECT_EQ(watch.told, std::vector{Move});
    }
    EXPECT_GT(moves, 0);
}

// A kind's tag and parent come from its class: the chain find and count walk
// is the class hierarchy, and a helper class between kinds is not a kind.
struct SharedBehaviour : Logger {};
struct BuiltOnHelper : public core::KindOf<BuiltOnHelper, SharedBehaviour, "BuiltOnHelper"> {};
static_assert(core::IsKind<Logger> && core::IsKind<BuiltOnHelper>);
static_assert(!core::IsKind<SharedBehaviour>, "World::find<SharedBehaviour> must not compile");

TEST_F(Engine, FindingAKindFollowsTheClassHierarchy) {
    const InstanceId logger = make("a").id();
    const InstanceId child = h.world().create<ChildLogger>(0, 0).id();
    const InstanceId viaHelper = h.world().create<BuiltOnHelper>(0, 0).id();
    EXPECT_NE(h.world().find<Logger>(child), nullptr);
    EXPECT_NE(h.world().find<Logger>(viaHelper), nullptr);
    EXPECT_EQ(h.world().find<ChildLogger>(logger), nullptr);
    EXPECT_EQ(h.world().find<ChildLogger>(viaHelper), nullptr);
    EXPECT_EQ(h.world().find<Other>(child), nullptr);
    EXPECT_EQ(h.world().count<Logger>(), 3u);
    EXPECT_EQ(core::kindName(h.world().get(viaHelper)->kind()), "BuiltOnHelper");
    EXPECT_EQ(BuiltOnHelper::kKind->parent, Logger::kKind);
    EXPECT_TRUE(core::isKindOf(ChildLogger::kKind, Logger::kKind));
    EXPECT_FALSE(core::isKindOf(Logger::kKind, ChildLogger::kKind));
}

// The walks pass over kinds that do nothing in a phase, by what each kind
// overrides. Handlers a kind has from a kind or a helper class below it still
// run, in creation order, also after the instances between them are swept.
static_assert(core::phasesOf<Other>() == (core::phaseBit(core::Phase::Alarms) | core::phaseBit(core::Phase::Draw)));
static_assert(core::phasesOf<BuiltOnHelper>() == core::phasesOf<Logger>());

TEST_F(Engine, PhasesPassOverKindsWithoutAHandlerAndKeepTheOrder) {
    const auto logging = [this](Logger& l, const std::string& name) {
        l.log = &log;
        l.name = name;
    };
    make("a");
    auto& quiet = h.world().create<Other>(0, 0);
    logging(h.world().create<ChildLogger>(0, 0), "child");
    h.world().create<Other>(0, 0);
    logging(h.world().create<BuiltOnHelper>(0, 0), "helped");
    quiet.destroy();
    h.run();
    logging(h.world().create<BuiltOnHelper>(0, 0), "later");
    log.clear();
    h.run();
    EXPECT_EQ(only("update"), (std::vector<std::string>{"a:update", "child:update", "helped:update", "later:update"}));
    EXPECT_EQ(only("overlay"),
              (std::vector<std::string>{"a:overlay", "child:overlay", "helped:overlay", "later:overlay"}));
}

// A kind that takes its late update in runs (and then one by one, as the
// engine would): it notes the length of every run it is handed.
struct RunLogger : public core::KindOf<RunLogger, Logger, "RunLogger"> {
    void onLateUpdateRun(const core::InstanceRun& run) override {
        log->push_back("run of " + std::to_string(run.size()));
        Instance::onLateUpdateRun(run);
    }
};
static_assert((core::phasesOf<RunLogger>() & core::kLateUpdateInRuns) != 0);
static_assert((core::phasesOf<Logger>() & core::kLateUpdateInRuns) == 0);

// Runs are the instances of the kind next to one another in creation order;
// one destroyed before its turn is passed over, and one created during the
// phase comes after every run begun before it.
TEST_F(Engine, LateUpdateRunsKeepTheCreationOrder) {
    const auto runLogger = [this](const std::string& name) -> RunLogger& {
        RunLogger& r = h.world().create<RunLogger>(0, 0);
        r.log = &log;
        r.name = name;
        return r;
    };
    runLogger("r1");
    runLogger("r2");
    Logger& a = make("a");
    RunLogger& r3 = runLogger("r3");
    RunLogger& r4 = runLogger("r4");
    a.hook = [&r3](Logger&, const char* phase) {
        if (std::string(phase) == "late") r3.destroy();
    };
    r4.hook = [&runLogger](Logger&, const char* phase) {
        if (std::string(phase) == "late") runLogger("r5");
    };
    h.run();
    const std::vector<std::string> late{"run of 2", "r1:late", "r2:late", "a:late", "run of 2",
                                        "r4:late",  "run of 1", "r5:late"};
    std::vector<std::string> seen;
    for (const std::string& line : log)
        if (line.ends_with(":late") || line.starts_with("run of")) seen.push_back(line);
    EXPECT_EQ(seen, late);
}

TEST_F(Engine, SceneChangeTakesEffectAtTheEndOfTheFrameWithoutDestroyHandlers) {
    Logger& a = make("a");
    a.hook = [&](Logger&, const char* phase) {
        if (std::string(phase) == "early") h.game.goTo(core::SceneId::Game1_desc_p1);
    };
    h.run();
    // The whole frame ran in the old scene...
    EXPECT_EQ(only("overlayfront"), (std::vector<std::string>{"a:overlayfront"}));
    // ...and the old instances ended without their destroy handlers.
    EXPECT_TRUE(only("destroy").empty());
    EXPECT_EQ(h.game.scene(), core::SceneId::Game1_desc_p1);
    EXPECT_EQ(h.world().count<Logger>(), 0u);
}

TEST_F(Engine, RestartEntersTheMainMenuAnewAndResetsTheGlobals) {
    h.g().game_score = 99;
    h.g().planetList.push_back(InstanceId{5});
    make("a");
    h.game.restart();
    h.run();
    EXPECT_EQ(h.game.scene(), core::SceneId::MainMenu);
    EXPECT_TRUE(only("destroy").empty());
    EXPECT_EQ(h.g().game_score, 0);
    EXPECT_TRUE(h.g().planetList.empty());
}

TEST_F(Engine, EndProgramStopsAfterTheFrame) {
    Logger& a = make("a");
    a.hook = [&](Logger&, const char* phase) {
        if (std::string(phase) == "early") h.game.endProgram();
    };
    h.run();
    EXPECT_TRUE(h.game.ended());
    EXPECT_EQ(only("late").size(), 1u);
    const long frame = h.game.frame();
    h.run();
    EXPECT_EQ(h.game.frame(), frame);
}

// The first draw after each menu entry of a run (the menu's Globals reseeds
// the generator as it is created): the first menu's, then each restart's.
std::vector<double> drawsPerMenuEntry(std::uint64_t seed, int entries) {
    test::HeadlessGame h(seed);
    h.start();
    std::vector<double> draws;
    for (int i = 0; i < entries; ++i) {
        if (i > 0) {
            h.game.restart();
            h.run();
        }
        draws.push_back(h.game.random().unit());
    }
    return draws;
}

TEST(Seeding, AFixedSeedRepeatsTheRunWhileEachGameOfItDiffers) {
    const auto run = drawsPerMenuEntry(7, 3);
    EXPECT_EQ(run, drawsPerMenuEntry(7, 3));
    EXPECT_EQ(run[0], core::Random(7).unit()); // the first game: the seed as given
    EXPECT_NE(run[0], run[1]);
    EXPECT_NE(run[1], run[2]);
    EXPECT_NE(run, drawsPerMenuEntry(8, 3));
}

} // namespace
