// Nothing: the libraries of this project only carry links.
