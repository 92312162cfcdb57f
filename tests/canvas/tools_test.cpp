/*
 * Checks how the set of selected tile kinds changes and what follows from it: undo steps, free
 * candidates on an empty canvas and the verdicts stored on candidates. Changes go through
 * selectTools, addTools and removeTools, or through selectTool with a tag and modifier keys. Tests
 * that count or replay undo steps wrap each change in event(), which closes the undo group after
 * it.
 */
#include "canvas_fixture.h"
#include "platform/undo_manager.h"

namespace tavrik::canvas_testing {
namespace {

class Tools : public CanvasTest {
protected:
    void SetUp() override { canvas->setUndoManager(&undo); }
    // The undo manager belongs to this class and is destroyed before the inherited canvas, so the
    // canvas must let go of it first.
    void TearDown() override { canvas->setUndoManager(nullptr); }
    // One user event.
    template <typename F>
    void event(F&& f) {
        f();
        // Without this, successive changes could share one group, and a single undo() would take
        // back several of them.
        undo.closeEventGroup();
    }
    UndoManager undo;
};

TEST_F(Tools, SelectAddRemoveRegisterTheirOppositesForUndo) {
    const std::set<Shapes> start = canvas->selectedTools();
    event([&] { canvas->selectTools({Shapes::square, Shapes::pentagon}); });
    EXPECT_EQ(undo.undoActionName(), "Select Tools");
    event([&] { canvas->addTools({Shapes::triangle}); });
    EXPECT_EQ(undo.undoActionName(), "Add Tools");
    event([&] { canvas->removeTools({Shapes::square}); });
    EXPECT_EQ(undo.undoActionName(), "Remove Tools");
    EXPECT_EQ(canvas->selectedTools(), (std::set<Shapes>{Shapes::pentagon, Shapes::triangle}));
    EXPECT_EQ(window.tools, canvas->selectedToolList());

    // Each undo() takes back one event: square returns, then triangle goes, then the starting
    // selection is restored.
    undo.undo();
    EXPECT_EQ(canvas->selectedTools(), (std::set<Shapes>{Shapes::square, Shapes::pentagon, Shapes::triangle}));
    undo.undo();
    EXPECT_EQ(canvas->selectedTools(), (std::set<Shapes>{Shapes::square, Shapes::pentagon}));
    undo.undo();
    EXPECT_EQ(canvas->selectedTools(), start);
    EXPECT_EQ(undo.redoActionName(), "Select Tools");
    undo.redo();
    undo.redo();
    undo.redo();
    EXPECT_EQ(canvas->selectedTools(), (std::set<Shapes>{Shapes::pentagon, Shapes::triangle}));
}

TEST_F(Tools, FreeCandidatesFollowTheSelectionOnAnEmptyCanvas) {
    canvas->selectTools({Shapes::square, Shapes::pentagon});
    EXPECT_EQ(canvas->borderSearch().freeCandidates().size(), 2u);
    canvas->removeTools({Shapes::square, Shapes::pentagon});
    EXPECT_TRUE(canvas->borderSearch().freeCandidates().empty());
    // With no kind selected there is nothing to offer, even at a point on an empty canvas.
    canvas->hoverHitTest({0, 0});
    EXPECT_EQ(canvas->hovered(), nullptr) << "no kind, no candidate";
    // Removing kinds that are not selected still registers.
    event([&] { canvas->removeTools({Shapes::decagon}); });
    EXPECT_EQ(undo.undoActionName(), "Remove Tools");
}

TEST_F(Tools, ToolActionByTagWithAndWithoutShift) {
    const auto square = shapes::rawValue(Shapes::square);
    const struct {
        long long tag;
        ModifierFlags modifiers;
        std::set<Shapes> after;
        bool registers;
    } rows[] = {
        {square, 0, {Shapes::square}, true},
        {square, 0, {Shapes::square}, false},                             // already the only one
        {square, modifier::shift, {Shapes::square}, false},               // already selected
        {shapes::rawValue(Shapes::pentagon), modifier::shift, {Shapes::square, Shapes::pentagon}, true},
        {square, 0, {Shapes::square}, true},
        {0, 0, {Shapes::square}, false},                                  // names no kind
        {335, 0, {Shapes::square}, false},
    };
    // The rows depend on their order, as each starts from the selection the previous one left. Row
    // four adds pentagon with shift, so plain square in row five is a real change and registers
    // again.
    for (const auto& row : rows) {
        const size_t before = undo.undoCount();
        event([&] { canvas->selectTool(row.tag, row.modifiers); });
        EXPECT_EQ(canvas->selectedTools(), row.after) << row.tag;
        EXPECT_EQ(undo.undoCount() > before, row.registers) << row.tag;
    }
}

TEST_F(Tools, SelectingTheSameKindsStillRegisters) {
    // Unlike selectTool, which skips a choice that changes nothing, selectTools registers even for
    // an identical list.
    event([&] { canvas->selectTools(canvas->selectedToolList()); });
    EXPECT_EQ(undo.undoActionName(), "Select Tools");
}

TEST_F(Tools, ChangingTheKindsResetsTheirVerdicts) {
    install({squareOn(0, 0)});
    scheduler->runAll();
    canvas->selectTools({Shapes::square});
    // Pending work is finished first, so that it cannot replace the verdicts set by hand below.
    scheduler->runAll();
    for (const auto& e : canvas->borderSearch().edges())
        for (const auto& c : e->neighbors->candidates(Shapes::square)) c->checked = Checked::overlapping;
    // Square is already selected, yet adding it still clears the verdicts. The scheduler is not
    // run again before the check, so the reset itself is what is seen.
    canvas->addTools({Shapes::square});
    for (const auto& e : canvas->borderSearch().edges())
        for (const auto& c : e->neighbors->candidates(Shapes::square)) EXPECT_EQ(c->checked, Checked::unknown);
}

}  // namespace
}  // namespace tavrik::canvas_testing
