// Placeholder until the clip tool lands.
#include "commands.h"
int main() { return 0; }
