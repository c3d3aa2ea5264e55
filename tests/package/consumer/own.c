/* A library of the consumer's own, under a name ZORVEL must leave free. */
int consumer_own(void) { return 0; }
