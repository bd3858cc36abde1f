/*
 * The floor of a process start: a static program that does nothing with its
 * arguments. The argument-scale part measures quillet against it, given the
 * same arguments.
 */
int
main(void)
{
	return 0;
}
