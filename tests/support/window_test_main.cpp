// main() of most window tests: run as whoever started them.
int runWindowTests(int argc, char** argv);

int main(int argc, char** argv) { return runWindowTests(argc, argv); }
