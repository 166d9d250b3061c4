#pragma once
// The end of every Jungle incident: the rescue manager's instruction panel,
// which hands the level over to the rescue when the player confirms it. The
// time scale, the skip button and the cut scene itself are left to the
// manager's start of play.
namespace game {

// Shows the manager's InstructionPannel when there is a manager in the
// scene; with `set_briefing`, its InstructionText first gets the current
// level's levelInstruction. Without a manager, nothing.
void show_instruction_panel(bool set_briefing);

}  // namespace game
