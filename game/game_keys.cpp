// The game's keys: the turn keys of the move prompt, the replay answer, any key, Ctrl+C.
#include "game/game_keys.h"

#include <iterator>

#include "host.h"

namespace ptpn98 {

namespace {

constexpr rt::ProgramKey k_keys[] = {
    {"4, 1, 7, ←", "迷路を左に回す", "turn the maze counter-clockwise"},
    {"6, 3, 9, →", "迷路を右に回す", "turn the maze clockwise"},
    {"Y / N", "ＲＥＰＬＡＹ　？ に答える", "answer the replay question"},
    {"どのキーでも (any key)", "おめでとう画面・エラー報告を閉じる",
     "leave the congratulation screen or an error report"},
    {"Ctrl+C", "中断", "interrupt the program"},
};

}  // namespace

void hand_over_keys() {
    rt::set_program_keys(k_keys, std::size(k_keys));
}

}  // namespace ptpn98
