class errs.NotFound extends Error { function NotFound(m) { super(m); } }
