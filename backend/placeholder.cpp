// placeholder until the first source lands here
