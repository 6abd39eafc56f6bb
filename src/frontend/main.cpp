// Placeholder entry until the console and the subsystems it drives are all
// in the tree; replaced by the real start-up then.
int main() { return 1; }
