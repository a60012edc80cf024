#include "entry.h"
#include "game/program.h"

int main(int argc, char** argv) {
    return rt::run_in_window(argc, argv, ptpn98::program);
}
