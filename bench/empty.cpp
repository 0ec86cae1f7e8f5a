// Process start-up and exit alone, built like the ICU floor so that the
// failure-log benchmark can take it off the floor's count.
int main() { return 0; }
