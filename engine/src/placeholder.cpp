// BEFORE WRITING ANY CODE, READ /work/main/HELPER_RULES.md (the house rules every helper must follow).
extern "C" const char *getLog() { return ""; }
