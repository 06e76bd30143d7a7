namespace lanshan::text {}
