# (filled in by the work that adds these sources)
