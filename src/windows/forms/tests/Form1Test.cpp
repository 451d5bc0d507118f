// Tests of the forms under Wine; being written.
