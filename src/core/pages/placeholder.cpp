namespace lanshan::pages {}
