// The frame labelled "Open_File___": reached through the mode "frame".
stop();
trace("frame Open_File___");
